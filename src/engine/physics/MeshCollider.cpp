#include "engine/physics/MeshCollider.h"

#include "engine/core/Engine.h"
#include "engine/physics/PhysicsService.h"

namespace jw::physics {

void MeshCollider::SetConvex(bool convex) {
    if (_convex == convex) return;
    _convex = convex;
    Changed();
}

void MeshCollider::SetSharedMesh(std::shared_ptr<const MeshData> mesh) {
    if (_mesh.get() == mesh.get()) return;
    _mesh = std::const_pointer_cast<MeshData>(std::move(mesh));
    _meshName.clear();
    Changed();
}

std::shared_ptr<const ConvexHull> MeshCollider::hull() const {
    if (!_hull || _hullOf != _mesh.get()) {
        _hullOf = _mesh.get();
        const auto mesh = sharedMesh();
        if (!mesh) _hull = std::make_shared<ConvexHull>();
        else if (Engine::Exists()) _hull = Engine::Get().Service<PhysicsService>().HullOf(mesh);
        else _hull = ConvexHull::FromPoints(mesh->positions);
    }
    return _hull;
}

ShapeType MeshCollider::ShapeKind() const {
    // Whatever Describe settles on (the hull, the triangles, a box for a flat mesh, a speck for none).
    return Describe(glm::vec3(1.0f), attachedRigidbody() != nullptr).kind;
}

ShapeDesc MeshCollider::Describe(const glm::vec3& scale, bool movable) const {
    ShapeDesc d;
    d.center = center() * scale;
    d.scale = scale;
    const auto mesh = sharedMesh();
    if (!mesh || mesh->positions.empty()) {
        // No mesh: a speck that touches nothing worth mentioning.
        d.kind = ShapeType::Sphere;
        d.radius = 0.0f;
        return d;
    }
    if (!_convex && !movable) {
        d.kind = ShapeType::TriangleMesh;
        d.mesh = mesh;
        return d;
    }
    auto h = hull();
    if (h->valid()) {
        d.kind = ShapeType::ConvexHull;
        d.hull = std::move(h);
        return d;
    }
    // A flat or tiny mesh has no solid hull; the box around its vertices stands in.
    glm::vec3 lo = mesh->positions.front(), hi = lo;
    for (const glm::vec3& p : mesh->positions) {
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    d.kind = ShapeType::Box;
    d.halfExtents = glm::abs(0.5f * (hi - lo) * scale);
    d.center = (center() + 0.5f * (lo + hi)) * scale;
    return d;
}

void MeshCollider::Reflect(FieldVisitor& v) {
    Collider::Reflect(v);
    v.Field("_convex", _convex);
    AssetField mesh{kMeshAssetKind, &_meshName, &_mesh};
    v.Visit("_sharedMesh", mesh);
}

}  // namespace jw::physics
