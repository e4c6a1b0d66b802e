#include "engine/render/GpuMesh.h"

#include <vector>

#include <epoxy/gl.h>

namespace jw::render {

namespace {

struct Vertex {
    glm::vec3 position;
    glm::vec3 normal;
    glm::vec2 uv;
    glm::vec4 color;
};

// Which way the mesh's triangles turn. Meshes reach the renderer from generators that may use
// either winding, so it is measured rather than assumed: with normals, by whether the triangles'
// right-hand cross products agree with them; without, by the sign of the enclosed volume.
bool CrossPointsOut(const MeshData& mesh, const std::vector<std::uint32_t>& indices, bool hasNormals) {
    double vote = 0.0;
    for (std::size_t i = 0; i + 2 < indices.size(); i += 3) {
        const glm::vec3& a = mesh.positions[indices[i]];
        const glm::vec3& b = mesh.positions[indices[i + 1]];
        const glm::vec3& c = mesh.positions[indices[i + 2]];
        if (hasNormals) {
            const glm::vec3 n = mesh.normals[indices[i]] + mesh.normals[indices[i + 1]] + mesh.normals[indices[i + 2]];
            vote += glm::dot(glm::cross(b - a, c - a), n);
        } else {
            vote += glm::dot(a, glm::cross(b, c));
        }
    }
    // Undecided (an open mesh without normals): counter-clockwise seen from outside, which in
    // this left-handed world makes the right-hand cross point inward.
    return vote > 1e-9;
}

std::vector<glm::vec3> SmoothNormals(const MeshData& mesh, const std::vector<std::uint32_t>& indices, bool crossOut) {
    std::vector<glm::vec3> normals(mesh.positions.size(), glm::vec3(0.0f));
    const float sign = crossOut ? 1.0f : -1.0f;
    for (std::size_t i = 0; i + 2 < indices.size(); i += 3) {
        const glm::vec3& a = mesh.positions[indices[i]];
        const glm::vec3& b = mesh.positions[indices[i + 1]];
        const glm::vec3& c = mesh.positions[indices[i + 2]];
        const glm::vec3 n = sign * glm::cross(b - a, c - a);  // area-weighted
        normals[indices[i]] += n;
        normals[indices[i + 1]] += n;
        normals[indices[i + 2]] += n;
    }
    for (auto& n : normals) {
        float len = glm::length(n);
        n = len > 1e-12f ? n / len : glm::vec3(0.0f, 1.0f, 0.0f);
    }
    return normals;
}

}  // namespace

GpuMesh::~GpuMesh() {
    if (_ibo) glDeleteBuffers(1, &_ibo);
    if (_vbo) glDeleteBuffers(1, &_vbo);
    if (_vao) glDeleteVertexArrays(1, &_vao);
}

void GpuMesh::Upload(const MeshData& mesh, bool dynamic) {
    const std::size_t count = mesh.positions.size();
    std::vector<std::uint32_t> indices;
    indices.reserve(mesh.indices.size());
    for (std::size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
        if (mesh.indices[i] < count && mesh.indices[i + 1] < count && mesh.indices[i + 2] < count) {
            indices.insert(indices.end(), {mesh.indices[i], mesh.indices[i + 1], mesh.indices[i + 2]});
        }
    }
    const bool hasNormals = mesh.normals.size() == count;
    _crossPointsOut = CrossPointsOut(mesh, indices, hasNormals);
    std::vector<glm::vec3> computed;
    if (!hasNormals) computed = SmoothNormals(mesh, indices, _crossPointsOut);
    const std::vector<glm::vec3>& normals = hasNormals ? mesh.normals : computed;

    std::vector<Vertex> vertices(count);
    _boundsMin = count ? mesh.positions[0] : glm::vec3(0.0f);
    _boundsMax = _boundsMin;
    for (std::size_t i = 0; i < count; ++i) {
        _boundsMin = glm::min(_boundsMin, mesh.positions[i]);
        _boundsMax = glm::max(_boundsMax, mesh.positions[i]);
        vertices[i].position = mesh.positions[i];
        vertices[i].normal = normals[i];
        vertices[i].uv = mesh.uvs.size() == count ? mesh.uvs[i] : glm::vec2(0.0f);
        vertices[i].color = mesh.colors.size() == count ? mesh.colors[i] : glm::vec4(1.0f);
    }

    if (!_vao) {
        glGenVertexArrays(1, &_vao);
        glGenBuffers(1, &_vbo);
        glGenBuffers(1, &_ibo);
        glBindVertexArray(_vao);
        glBindBuffer(GL_ARRAY_BUFFER, _vbo);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, _ibo);
        const GLsizei stride = sizeof(Vertex);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, position)));
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, normal)));
        glEnableVertexAttribArray(2);
        glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, uv)));
        glEnableVertexAttribArray(3);
        glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, color)));
    } else {
        glBindVertexArray(_vao);
        glBindBuffer(GL_ARRAY_BUFFER, _vbo);
    }
    const GLenum usage = dynamic ? GL_DYNAMIC_DRAW : GL_STATIC_DRAW;
    const std::size_t vbytes = vertices.size() * sizeof(Vertex);
    const std::size_t ibytes = indices.size() * sizeof(std::uint32_t);
    // Same-size rewrites (every skinned frame) update in place instead of reallocating.
    if (vbytes == _vboCapacity && vbytes > 0) {
        glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(vbytes), vertices.data());
    } else {
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vbytes), vertices.data(), usage);
        _vboCapacity = vbytes;
    }
    if (ibytes == _iboCapacity && ibytes > 0) {
        glBufferSubData(GL_ELEMENT_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(ibytes), indices.data());
    } else {
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(ibytes), indices.data(), usage);
        _iboCapacity = ibytes;
    }
    glBindVertexArray(0);
    _indexCount = indices.size();
    _vertexCount = count;
}

void GpuMesh::Bind() const { glBindVertexArray(_vao); }

void GpuMesh::Draw() const {
    if (!_vao || _indexCount == 0) return;
    glBindVertexArray(_vao);
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(_indexCount), GL_UNSIGNED_INT, nullptr);
}

}  // namespace jw::render
