#pragma once
// A MeshData on the GPU: positions and normals in buffers of their own (a skinned frame rewrites
// just those, straight from the mesh), uvs and colours in a third, an index buffer and the vertex
// array that binds them. Missing normals are computed from the triangles,
// missing uvs and colours get neutral values, so any MeshData can be drawn.

#include <cstddef>
#include <cstdint>
#include <vector>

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
    // Draws the coarse stand-in that shadow depth uses: the same vertices (so it deforms with a
    // skinned mesh for free) joined by fewer, larger triangles.
    void DrawShadowCaster() const;
    void Bind() const;

    std::size_t indexCount() const { return _indexCount; }
    std::size_t shadowIndexCount() const { return _shadowIndexCount; }
    std::size_t vertexCount() const { return _vertexCount; }
    // True when a triangle's right-hand normal cross(b - a, c - a) points out of the surface,
    // that is, when its front faces turn clockwise on screen.
    bool crossPointsOut() const { return _crossPointsOut; }
    // Neither side could be told from the data: drawn from both.
    bool twoSided() const { return _twoSided; }
    // Measured from the uploaded positions, so a skinned mesh's bounds follow its vertices.
    const glm::vec3& boundsMin() const { return _boundsMin; }
    const glm::vec3& boundsMax() const { return _boundsMax; }

private:
    unsigned int _vao = 0;
    unsigned int _positionVbo = 0;
    unsigned int _normalVbo = 0;
    unsigned int _extraVbo = 0;
    unsigned int _ibo = 0;
    unsigned int _shadowVao = 0;
    unsigned int _shadowIbo = 0;
    std::vector<std::uint32_t> _sourceIndices;  // as last given, to tell a new topology from new positions
    std::vector<std::uint32_t> _validIndices;   // the triangles actually drawn
    std::vector<glm::vec2> _uvs;
    std::vector<glm::vec4> _colors;
    std::size_t _indexCount = 0;
    std::size_t _shadowIndexCount = 0;
    std::size_t _vertexCount = 0;
    std::size_t _positionCapacity = 0;
    std::size_t _normalCapacity = 0;
    std::size_t _extraCapacity = 0;
    bool _crossPointsOut = false;
    bool _twoSided = false;
    glm::vec3 _boundsMin{0.0f};
    glm::vec3 _boundsMax{0.0f};
};

}  // namespace jw::render
