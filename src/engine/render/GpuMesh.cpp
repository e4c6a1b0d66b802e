#include "engine/render/GpuMesh.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>
#include <vector>

#include <epoxy/gl.h>

namespace jw::render {

namespace {

// Which way the mesh's triangles turn. Meshes reach the renderer from generators that may use
// either winding, so it is measured rather than assumed: with normals, by whether the triangles'
// right-hand cross products agree with them; without, by the sign of the enclosed volume. An open
// mesh without normals (a lone quad) encloses nothing and cannot tell: it is drawn two-sided.
enum class Winding { CrossOut, CrossIn, Unknown };

Winding MeasureWinding(const MeshData& mesh, const std::vector<std::uint32_t>& indices, bool hasNormals) {
    double vote = 0.0;
    double scale = 0.0;
    for (std::size_t i = 0; i + 2 < indices.size(); i += 3) {
        const glm::vec3& a = mesh.positions[indices[i]];
        const glm::vec3& b = mesh.positions[indices[i + 1]];
        const glm::vec3& c = mesh.positions[indices[i + 2]];
        if (hasNormals) {
            const glm::vec3 n = mesh.normals[indices[i]] + mesh.normals[indices[i + 1]] + mesh.normals[indices[i + 2]];
            vote += glm::dot(glm::cross(b - a, c - a), n);
            scale += glm::length(glm::cross(b - a, c - a)) * glm::length(n);
        } else {
            vote += glm::dot(a, glm::cross(b, c));
            scale += glm::length(a) * glm::length(glm::cross(b, c));
        }
    }
    if (!(scale > 0.0) || std::abs(vote) < scale * 1e-3) return Winding::Unknown;
    return vote > 0.0 ? Winding::CrossOut : Winding::CrossIn;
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

// Vertex clustering on a coarse grid: every vertex is replaced by the first vertex of its cell and
// triangles that collapse are dropped. The survivors still index the full vertex buffer, so the
// stand-in follows whatever deformation the buffer carries.
std::vector<std::uint32_t> Coarsen(const std::vector<glm::vec3>& positions, const std::vector<std::uint32_t>& indices,
                                   const glm::vec3& lo, const glm::vec3& hi) {
    constexpr std::size_t kWorthIt = 600 * 3;  // below this many indices the full mesh is cheap enough
    const float extent = std::max({hi.x - lo.x, hi.y - lo.y, hi.z - lo.z});
    if (indices.size() < kWorthIt || !(extent > 0.0f)) return indices;
    const float cell = extent / 10.0f;
    std::unordered_map<std::uint64_t, std::uint32_t> first;
    std::vector<std::uint32_t> remap(positions.size());
    for (std::size_t v = 0; v < positions.size(); ++v) {
        const glm::vec3 c = glm::floor((positions[v] - lo) / cell);
        const auto key = (static_cast<std::uint64_t>(c.x) << 42) ^ (static_cast<std::uint64_t>(c.y) << 21) ^
                         static_cast<std::uint64_t>(c.z);
        remap[v] = first.try_emplace(key, static_cast<std::uint32_t>(v)).first->second;
    }
    std::vector<std::uint32_t> out;
    for (std::size_t i = 0; i + 2 < indices.size(); i += 3) {
        const std::uint32_t a = remap[indices[i]], b = remap[indices[i + 1]], c = remap[indices[i + 2]];
        if (a != b && b != c && a != c) out.insert(out.end(), {a, b, c});
    }
    return out.size() * 10 < indices.size() * 8 ? out : indices;
}

}  // namespace

GpuMesh::~GpuMesh() {
    const unsigned int buffers[] = {_positionVbo, _normalVbo, _extraVbo, _ibo, _shadowIbo};
    for (unsigned int b : buffers) {
        if (b) glDeleteBuffers(1, &b);
    }
    if (_shadowVao) glDeleteVertexArrays(1, &_shadowVao);
    if (_vao) glDeleteVertexArrays(1, &_vao);
}

namespace {

// Writes `bytes` into `buffer`, in place when the size is unchanged (every skinned frame).
void Fill(GLuint buffer, std::size_t& capacity, const void* data, std::size_t bytes, GLenum usage) {
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    if (bytes == capacity && bytes > 0) {
        glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), data);
    } else {
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(bytes), data, usage);
        capacity = bytes;
    }
}

}  // namespace

void GpuMesh::Upload(const MeshData& mesh, bool dynamic) {
    const std::size_t count = mesh.positions.size();
    const bool hasNormals = mesh.normals.size() == count;
    // A skinned mesh rewrites its positions every frame but keeps its triangles: then the index
    // buffers, the winding and the shadow stand-in all stay as they are.
    const bool sameTopology = _vao && count == _vertexCount && mesh.indices == _sourceIndices;
    std::vector<std::uint32_t> indices;
    if (!sameTopology) {
        indices.reserve(mesh.indices.size());
        for (std::size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
            if (mesh.indices[i] < count && mesh.indices[i + 1] < count && mesh.indices[i + 2] < count) {
                indices.insert(indices.end(), {mesh.indices[i], mesh.indices[i + 1], mesh.indices[i + 2]});
            }
        }
        _sourceIndices = mesh.indices;
        const Winding winding = MeasureWinding(mesh, indices, hasNormals);
        _crossPointsOut = winding == Winding::CrossOut;
        _twoSided = winding == Winding::Unknown;
    }
    _boundsMin = count ? mesh.positions[0] : glm::vec3(0.0f);
    _boundsMax = _boundsMin;
    for (const glm::vec3& p : mesh.positions) {
        _boundsMin = glm::min(_boundsMin, p);
        _boundsMax = glm::max(_boundsMax, p);
    }

    if (!_vao) {
        glGenVertexArrays(1, &_vao);
        GLuint b[4];
        glGenBuffers(4, b);
        _positionVbo = b[0];
        _normalVbo = b[1];
        _extraVbo = b[2];
        _ibo = b[3];
        glBindVertexArray(_vao);
        glBindBuffer(GL_ARRAY_BUFFER, _positionVbo);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(glm::vec3), nullptr);
        glBindBuffer(GL_ARRAY_BUFFER, _normalVbo);
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(glm::vec3), nullptr);
        glBindBuffer(GL_ARRAY_BUFFER, _extraVbo);
        const GLsizei stride = sizeof(glm::vec2) + sizeof(glm::vec4);
        glEnableVertexAttribArray(2);
        glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, nullptr);
        glEnableVertexAttribArray(3);
        glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(sizeof(glm::vec2)));
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, _ibo);
    } else {
        glBindVertexArray(_vao);
    }
    const GLenum usage = dynamic ? GL_DYNAMIC_DRAW : GL_STATIC_DRAW;

    // Positions and normals go straight from the mesh: nothing is repacked for a skinned frame.
    Fill(_positionVbo, _positionCapacity, mesh.positions.data(), count * sizeof(glm::vec3), usage);
    if (hasNormals) {
        Fill(_normalVbo, _normalCapacity, mesh.normals.data(), count * sizeof(glm::vec3), usage);
    } else {
        const std::vector<glm::vec3> computed =
            SmoothNormals(mesh, sameTopology ? _validIndices : indices, _crossPointsOut);
        Fill(_normalVbo, _normalCapacity, computed.data(), count * sizeof(glm::vec3), usage);
    }
    // Uvs and colours rarely change with the skin; they are re-sent only when they did.
    if (!sameTopology || mesh.uvs != _uvs || mesh.colors != _colors) {
        _uvs = mesh.uvs;
        _colors = mesh.colors;
        std::vector<float> extra(count * 6);
        for (std::size_t i = 0; i < count; ++i) {
            const glm::vec2 uv = mesh.uvs.size() == count ? mesh.uvs[i] : glm::vec2(0.0f);
            const glm::vec4 c = mesh.colors.size() == count ? mesh.colors[i] : glm::vec4(1.0f);
            float* e = &extra[i * 6];
            e[0] = uv.x;
            e[1] = uv.y;
            e[2] = c.r;
            e[3] = c.g;
            e[4] = c.b;
            e[5] = c.a;
        }
        Fill(_extraVbo, _extraCapacity, extra.data(), extra.size() * sizeof(float), GL_STATIC_DRAW);
    }

    if (!sameTopology) {
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(std::uint32_t)),
                     indices.data(), usage);
        const std::vector<std::uint32_t> coarse = Coarsen(mesh.positions, indices, _boundsMin, _boundsMax);
        if (!_shadowVao) {
            glGenVertexArrays(1, &_shadowVao);
            glGenBuffers(1, &_shadowIbo);
            glBindVertexArray(_shadowVao);
            glBindBuffer(GL_ARRAY_BUFFER, _positionVbo);
            glEnableVertexAttribArray(0);
            glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(glm::vec3), nullptr);
        }
        glBindVertexArray(_shadowVao);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, _shadowIbo);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(coarse.size() * sizeof(std::uint32_t)),
                     coarse.data(), GL_STATIC_DRAW);
        _indexCount = indices.size();
        _shadowIndexCount = coarse.size();
        _validIndices = std::move(indices);
    }
    glBindVertexArray(0);
    _vertexCount = count;
}

void GpuMesh::Bind() const { glBindVertexArray(_vao); }

void GpuMesh::DrawShadowCaster() const {
    if (!_shadowVao || _shadowIndexCount == 0) return;
    glBindVertexArray(_shadowVao);
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(_shadowIndexCount), GL_UNSIGNED_INT, nullptr);
}

void GpuMesh::Draw() const {
    if (!_vao || _indexCount == 0) return;
    glBindVertexArray(_vao);
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(_indexCount), GL_UNSIGNED_INT, nullptr);
}

}  // namespace jw::render
