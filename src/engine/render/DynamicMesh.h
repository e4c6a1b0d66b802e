#pragma once
// A mesh whose vertices are rewritten at run time (a soft letter's skin). The writer edits the
// data and marks it dirty; the renderer re-uploads it the next time it is drawn. Copying one makes
// an independent mesh with its own identity.

#include <cstdint>

#include "engine/core/MeshData.h"
#include "engine/render/Serial.h"

namespace jw::render {

class DynamicMesh {
public:
    DynamicMesh() = default;
    explicit DynamicMesh(MeshData data) : _data(std::move(data)) {}
    DynamicMesh(const DynamicMesh& other) : _data(other._data) {}
    DynamicMesh& operator=(const DynamicMesh& other) {
        _data = other._data;
        MarkDirty();
        return *this;
    }

    const MeshData& data() const { return _data; }
    // Write access; the caller marks the mesh dirty once its edits are done (or uses Assign).
    MeshData& Edit() { return _data; }
    void Assign(const MeshData& data) {
        _data = data;
        MarkDirty();
    }
    void MarkDirty() { ++_version; }

    std::uint64_t serial() const { return _serial; }
    std::uint64_t version() const { return _version; }

private:
    MeshData _data;
    std::uint64_t _serial = NextSerial();
    std::uint64_t _version = 1;
};

}  // namespace jw::render
