/*
 * Hands out GPU meshes, uploading only when a source is new or changed, and sweeps out stale ones
 * at frame end. Both Get overloads stamp entries with _frame, which EndFrame compares before
 * advancing it. Returned pointers stay owned by the cache and last until EndFrame or Clear drops
 * the entry.
 */
#include "engine/render/MeshCache.h"

namespace jw::render {

GpuMesh* MeshCache::Get(const std::shared_ptr<const MeshData>& mesh) {
    if (!mesh) return nullptr;
    SharedEntry& entry = _shared[mesh.get()];
    // An expired source at this address means a new mesh was allocated where an old one lived.
    if (!entry.gpu || entry.source.expired()) {
        if (!entry.gpu) entry.gpu = std::make_unique<GpuMesh>();
        entry.gpu->Upload(*mesh, false);
        entry.source = mesh;
        ++_uploads;
    }
    entry.lastUsed = _frame;
    return entry.gpu.get();
}

GpuMesh* MeshCache::Get(const DynamicMesh& mesh) {
    DynamicEntry& entry = _dynamic[mesh.serial()];
    // One serial keeps one entry across edits; a version other than the uploaded one costs a new
    // upload.
    if (!entry.gpu || entry.version != mesh.version()) {
        if (!entry.gpu) entry.gpu = std::make_unique<GpuMesh>();
        entry.gpu->Upload(mesh.data(), true);
        entry.version = mesh.version();
        ++_uploads;
    }
    entry.lastUsed = _frame;
    return entry.gpu.get();
}

void MeshCache::EndFrame(std::uint64_t idleFrames) {
    for (auto it = _shared.begin(); it != _shared.end();) {
        // Last drawn in frame 10 with idleFrames 120, an entry survives frame 130 and goes at the
        // end of 131.
        if (it->second.source.expired() || _frame - it->second.lastUsed > idleFrames) it = _shared.erase(it);
        else ++it;
    }
    for (auto it = _dynamic.begin(); it != _dynamic.end();) {
        if (_frame - it->second.lastUsed > idleFrames) it = _dynamic.erase(it);
        else ++it;
    }
    ++_frame;
    _uploads = 0;
}

void MeshCache::Clear() {
    _shared.clear();
    _dynamic.clear();
}

}  // namespace jw::render
