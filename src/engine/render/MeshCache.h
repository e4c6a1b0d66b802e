#pragma once
// GPU copies of the meshes the frame draws. Shared meshes are uploaded once and kept while their
// MeshData lives; dynamic meshes are re-uploaded when their version moves on. Entries nobody drew
// for a while are dropped, so destroyed letters release their buffers.

#include <cstdint>
#include <memory>
#include <unordered_map>

#include "engine/core/MeshData.h"
#include "engine/render/DynamicMesh.h"
#include "engine/render/GpuMesh.h"

namespace jw::render {

class MeshCache {
public:
    GpuMesh* Get(const std::shared_ptr<const MeshData>& mesh);
    GpuMesh* Get(const DynamicMesh& mesh);
    // Called once per frame: forgets meshes that are gone or went undrawn for `idleFrames`.
    void EndFrame(std::uint64_t idleFrames = 120);
    void Clear();

    std::size_t size() const { return _shared.size() + _dynamic.size(); }
    std::size_t uploadsThisFrame() const { return _uploads; }

private:
    struct SharedEntry {
        std::weak_ptr<const MeshData> source;
        std::unique_ptr<GpuMesh> gpu;
        std::uint64_t lastUsed = 0;
    };
    struct DynamicEntry {
        std::uint64_t version = 0;
        std::unique_ptr<GpuMesh> gpu;
        std::uint64_t lastUsed = 0;
    };
    std::unordered_map<const MeshData*, SharedEntry> _shared;
    std::unordered_map<std::uint64_t, DynamicEntry> _dynamic;
    std::uint64_t _frame = 1;
    std::size_t _uploads = 0;
};

}  // namespace jw::render
