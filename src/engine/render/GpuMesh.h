#pragma once
// A MeshData on the GPU: one interleaved vertex buffer (position, normal, uv, colour), an index
// buffer and the vertex array that binds them. Missing normals are computed from the triangles,
// missing uvs and colours get neutral values, so any MeshData can be drawn.

#include <cstddef>

#include "engine/core/MeshData.h"

namespace jw::render {

class GpuMesh {
public:
    GpuMesh() = default;
    ~GpuMesh();
    GpuMesh(const GpuMesh&) = delete;
    GpuMesh& operator=(const GpuMesh&) = delete;

    // Replaces the buffers' contents. `dynamic` hints that the mesh will be rewritten often.
    // Indices outside the vertex range are dropped with their triangle rather than sent to GL.
    void Upload(const MeshData& mesh, bool dynamic);
    void Draw() const;
    void Bind() const;

    std::size_t indexCount() const { return _indexCount; }
    std::size_t vertexCount() const { return _vertexCount; }
    // True when a triangle's right-hand normal cross(b - a, c - a) points out of the surface,
    // that is, when its front faces turn clockwise on screen.
    bool crossPointsOut() const { return _crossPointsOut; }
    // Measured from the uploaded positions, so a skinned mesh's bounds follow its vertices.
    const glm::vec3& boundsMin() const { return _boundsMin; }
    const glm::vec3& boundsMax() const { return _boundsMax; }

private:
    unsigned int _vao = 0;
    unsigned int _vbo = 0;
    unsigned int _ibo = 0;
    std::size_t _indexCount = 0;
    std::size_t _vertexCount = 0;
    std::size_t _vboCapacity = 0;
    std::size_t _iboCapacity = 0;
    bool _crossPointsOut = false;
    glm::vec3 _boundsMin{0.0f};
    glm::vec3 _boundsMax{0.0f};
};

}  // namespace jw::render
