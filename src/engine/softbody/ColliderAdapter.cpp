/*
 * Keeps one collider in the particle solver matched to an engine collider. Enabling finds a solver
 * component and attaches to it, but the solver's collider is created in BeforeStep, which builds
 * or replaces the shape when it has changed and then writes settings and pose. AfterStep takes the
 * impulse the solver holds for that collider and gives it to the rigidbody. The id, the placed
 * flag and the remembered shape data carry over between steps, so BeforeStep must have run before
 * AfterStep has an impulse to read.
 */
#include "engine/softbody/ColliderAdapter.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/physics/Rigidbody.h"
#include "engine/softbody/SoftBodySolver.h"

namespace jw::softbody {

void ColliderAdapter::Reflect(FieldVisitor& v) {
    v.Field("_source", _source);
    v.Field("_friction", _friction);
}

physics::Collider* ColliderAdapter::sourceCollider() const {
    if (physics::Collider* c = _source.Get()) return c;
    return GetComponent<physics::Collider>();
}

// Used both to ask the solver for impulses and to decide whether AfterStep applies them, so the
// two steps share one rule.
bool ColliderAdapter::PushesBack() const {
    const physics::Collider* c = sourceCollider();
    const physics::Rigidbody* body = c ? c->attachedRigidbody() : nullptr;
    return body && !body->isKinematic() && !body->isKinematicForParticles();
}

// A solver among the parents wins over one found in the scene. With neither, _solver stays null
// and both step methods return early.
void ColliderAdapter::OnEnable() {
    SoftBodySolver* s = gameObject().GetComponentInParent<SoftBodySolver>();
    if (!s) s = scene().FindObjectOfType<SoftBodySolver>();
    if (!s) return;
    _solver = s;
    _placed = false;
    s->Attach(*this);
}

void ColliderAdapter::OnDisable() {
    if (SoftBodySolver* s = _solver.Get()) {
        s->solver().RemoveCollider(_collider);
        s->Detach(*this);
    }
    // Forgetting the id even when the solver is gone makes the next enable add a new collider.
    _collider = ColliderId{};
    _solver = nullptr;
}

void ColliderAdapter::BeforeStep() {
    SoftBodySolver* s = _solver.Get();
    physics::Collider* c = sourceCollider();
    if (!s) return;
    ParticleSolver& solver = s->solver();
    // No live solid collider: nothing for particles to meet.
    if (!c || !c->isActiveAndEnabled() || c->isTrigger() || c->ShapeKind() == physics::ShapeType::TriangleMesh) {
        solver.RemoveCollider(_collider);
        _collider = ColliderId{};
        _placed = false;
        return;
    }
    const physics::ColliderGeometry g = c->Geometry();
    // World lengths become solver lengths: with a frame scale of 2, a half extent of 1 becomes
    // 0.5.
    const float k = 1.0f / s->frameScale();
    const glm::vec4 size = g.kind == physics::ShapeType::Box ? glm::vec4(g.halfExtents * k, 0.0f)
                           : g.kind == physics::ShapeType::ConvexHull
                               ? glm::vec4(g.scale * k, 0.0f)
                               : glm::vec4(g.radius * k, g.halfHeight * k, 0.0f, 0.0f);
    // Sizes are compared exactly and hulls by address, so a change of object scale or frame scale
    // rebuilds the shape, while mere movement does not.
    const bool rebuild = !solver.Contains(_collider) || g.kind != _kind || size != _size || g.hull.get() != _hull;
    if (rebuild) {
        ColliderShape shape = ColliderShape::Sphere(g.radius * k);
        switch (g.kind) {
            case physics::ShapeType::Box:
                shape = ColliderShape::Box(g.halfExtents * k);
                break;
            case physics::ShapeType::Sphere:
                shape = ColliderShape::Sphere(g.radius * k);
                break;
            case physics::ShapeType::Capsule:
                shape = ColliderShape::Capsule(g.radius * k, g.halfHeight * k);
                break;
            case physics::ShapeType::ConvexHull: {
                // Planes of the scaled hull: n . p <= w becomes (n / s) . p' <= w for p' = s p.
                std::vector<glm::vec4> planes;
                std::vector<glm::vec3> points;
                if (g.hull) {
                    const glm::vec3 sc = g.scale * k;
                    for (const glm::vec4& pl : g.hull->planes) {
                        // Dividing by the scale keeps the plane on the stretched hull, and the
                        // sign mirrors it for negative scales. With scale 2 on x, the plane x <= 1
                        // gives n = (0.5, 0, 0) and length 0.5, hence normal (1, 0, 0) and offset
                        // 2.
                        const glm::vec3 n = glm::vec3(pl) / glm::max(glm::abs(sc), glm::vec3(1e-6f)) * glm::sign(sc);
                        const float len = glm::length(n);
                        if (len > 0.0f) planes.emplace_back(n / len, pl.w / len);
                    }
                    for (const glm::vec3& p : g.hull->vertices) points.push_back(p * sc);
                }
                // Without hull data both lists are empty, and FromPlanes ends in a tiny box at the
                // origin.
                shape = ColliderShape::FromPlanes(planes, points);
                break;
            }
            case physics::ShapeType::TriangleMesh:
                break;
        }
        // A known collider keeps its id and only changes shape.
        if (solver.Contains(_collider)) {
            solver.SetColliderShape(_collider, shape);
        } else {
            _collider = solver.AddCollider(shape, s->ToSolverPoint(g.position), s->ToSolverRotation(g.rotation));
            _placed = true;
        }
        _kind = g.kind;
        _size = size;
        _hull = g.hull.get();
    }
    ColliderSettings settings;
    settings.friction = c->friction();
    settings.receivesImpulses = PushesBack();
    solver.SetColliderSettings(_collider, settings);
    // A collider added just above already has this pose and counts as placed, so it is not
    // teleported.
    const bool teleport = !_placed;
    solver.SetColliderPose(_collider, s->ToSolverPoint(g.position), s->ToSolverRotation(g.rotation), teleport);
    _placed = true;
}

void ColliderAdapter::AfterStep() {
    SoftBodySolver* s = _solver.Get();
    physics::Collider* c = sourceCollider();
    if (!s || !c || !PushesBack()) return;
    physics::Rigidbody* body = c->attachedRigidbody();
    const ColliderImpulse push = s->solver().ColliderImpulseOf(_collider);
    // Solver frame to world: turned by the frame's rotation. An impulse is mass times velocity,
    // so it scales with the frame once; the angular part (lever arm times impulse) twice.
    const float k = s->frameScale();
    // The identity passed in leaves just the frame's own rotation. With a frame scale of 2, the
    // linear part doubles and the angular part grows fourfold.
    const glm::vec3 linear = s->ToWorldRotation(glm::quat(1, 0, 0, 0)) * push.linear * k;
    const glm::vec3 angular = s->ToWorldRotation(glm::quat(1, 0, 0, 0)) * push.angular * (k * k);
    if (glm::dot(linear, linear) > 0.0f) body->AddForce(linear, physics::ForceMode::Impulse);
    if (glm::dot(angular, angular) > 0.0f) body->AddTorque(angular, physics::ForceMode::Impulse);
}

}  // namespace jw::softbody
