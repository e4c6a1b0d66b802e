#pragma once
// A collider shaped by a mesh asset ("asset:mesh/<name>" in scene files). Convex, it collides as
// the convex hull of the mesh's vertices, on static and moving bodies alike. Not convex, it keeps
// every triangle but only on a static collider; on a Rigidbody it falls back to the hull.

#include <memory>
#include <string>

#include "engine/core/MeshData.h"
#include "engine/physics/Collider.h"

namespace jw::physics {

class MeshCollider final : public Collider {
    JW_COMPONENT(MeshCollider)

public:
    static constexpr const char* kMeshAssetKind = "mesh";

    bool convex() const { return _convex; }
    void SetConvex(bool convex);
    std::shared_ptr<const MeshData> sharedMesh() const { return std::static_pointer_cast<const MeshData>(_mesh); }
    void SetSharedMesh(std::shared_ptr<const MeshData> mesh);
    // The hull of the current mesh (shared by every collider of that mesh); never null.
    std::shared_ptr<const ConvexHull> hull() const;

    ShapeType ShapeKind() const override;
    ShapeDesc Describe(const glm::vec3& scale, bool movable) const override;
    void Reflect(FieldVisitor& v) override;

private:
    bool _convex = false;
    std::string _meshName;
    std::shared_ptr<void> _mesh;  // a const MeshData, held the way asset fields are
    mutable std::shared_ptr<const ConvexHull> _hull;
    mutable const void* _hullOf = nullptr;
};

}  // namespace jw::physics
