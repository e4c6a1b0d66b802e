/*
 * Simulates soft bodies with a ParticleSolver that works in the solver object's own frame, and
 * moves their transforms to match. In the fixed step StandInSystem calls Step, which settles which
 * bodies are in, copies the scene's colliders across, advances the particles, writes poses back
 * and hands the contacts to the listeners. Membership is recorded twice, as an entry in the
 * solver's _actors and as the body's _solver link, and Join and Leave look after both. The tables
 * are keyed by object id, so an object that has gone is noticed at lookup.
 */
#include "game/core/SoftBodyStandIn.h"

#include <set>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/ErrorBoundary.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/glyphs/GlyphLibrary.h"
#include "game/core/LetterAssets.h"

namespace jw::game {

namespace {

// The slot goes in the high 32 bits and the generation in the low: slot 3, generation 5 becomes 3
// * 2^32 + 5 = 12884901893, and Unpack splits it again. OwnerOf reads a packed 0 as no owner.
std::uint64_t Pack(ObjectId id) { return (static_cast<std::uint64_t>(id.slot) << 32) | id.generation; }
ObjectId Unpack(std::uint64_t v) { return {static_cast<std::uint32_t>(v >> 32), static_cast<std::uint32_t>(v)}; }

// Steps every live stand-in solver in the soft-body slot of the fixed step, scenes that own their
// physics excepted.
class StandInSystem final : public EngineService {
public:
    explicit StandInSystem(Engine& engine) : _engine(engine) {
        _id = engine.AddSystem(FramePhase::FixedStep, system_order::kSoftBodies, "soft bodies (stand-in)", [this] {
            const float dt = Time::fixedDeltaTime();
            // A copy, because a step runs contact listeners that may enable or disable solvers and
            // so change _solvers under the loop.
            std::vector<Ref<StandInSolver>> live(_solvers.begin(), _solvers.end());
            for (const Ref<StandInSolver>& s : live)
                if (StandInSolver* solver = s.Get(); solver && !solver->scene().ownsPhysics())
                    Guarded(solver, [&] { solver->Step(dt); });
        });
    }
    // The registered callback captures this, so it must be gone before the object is.
    ~StandInSystem() override { _engine.RemoveSystem(_id); }

    void Add(StandInSolver& s) { _solvers.emplace_back(&s); }
    void Remove(StandInSolver& s) { std::erase_if(_solvers, [&](const Ref<StandInSolver>& r) { return r.Get() == &s || !r; }); }

private:
    Engine& _engine;
    int _id = 0;
    std::vector<Ref<StandInSolver>> _solvers;
};

// Matches by address, so the mesh must be the library's own object; an equal copy finds no
// blueprint and its body cannot join.
std::shared_ptr<const softbody::ParticleBlueprint> BlueprintOf(const MeshData* mesh) {
    if (!mesh) return nullptr;
    const glyphs::GlyphLibrary& library = LetterAssets::Library();
    for (char c : glyphs::GlyphLibrary::Characters())
        if (library.Has(c) && library.Mesh(c).get() == mesh) return library.Blueprint(c);
    return nullptr;
}

// Sizes are multiplied by toFrame to reach the solver's units: with a solver scaled by 2, toFrame
// is 0.5 and a box half extent of 3 becomes 1.5.
softbody::ColliderShape ShapeOf(const physics::ColliderGeometry& g, float toFrame) {
    switch (g.kind) {
        case physics::ShapeType::Box: return softbody::ColliderShape::Box(g.halfExtents * toFrame);
        case physics::ShapeType::Sphere: return softbody::ColliderShape::Sphere(g.radius * toFrame);
        case physics::ShapeType::Capsule:
            return softbody::ColliderShape::Capsule(g.radius * toFrame, g.halfHeight * toFrame);
        case physics::ShapeType::ConvexHull:
        // A triangle mesh also becomes a convex hull, so its hollows are filled in for soft
        // bodies.
        case physics::ShapeType::TriangleMesh: {
            std::vector<glm::vec3> points;
            if (g.hull) {
                for (const glm::vec3& p : g.hull->vertices) points.push_back(p * g.scale * toFrame);
            } else if (g.mesh) {
                for (const glm::vec3& p : g.mesh->positions) points.push_back(p * g.scale * toFrame);
            }
            return softbody::ColliderShape::ConvexHull(points);
        }
    }
    return softbody::ColliderShape::Sphere(0.5f);
}

}  // namespace

// --- solver ------------------------------------------------------------------------------------

StandInSolver::StandInSolver() : _solver(std::make_unique<softbody::ParticleSolver>()) {}
StandInSolver::~StandInSolver() = default;

void StandInSolver::OnEnable() { Engine::Get().Service<StandInSystem>().Add(*this); }

void StandInSolver::OnDisable() {
    if (auto* system = Engine::Get().FindService<StandInSystem>()) system->Remove(*this);
}

void StandInSolver::OnDestroy() {
    for (const auto& [component, actor] : _actors) _solver->RemoveActor(actor);
    _actors.clear();
}

int StandInSolver::Subscribe(Listener listener) {
    const int id = _nextListener++;
    _listeners.emplace(id, std::move(listener));
    return id;
}

// A listener removed while Step is delivering a report may still get that one, as Step calls a
// copy of the list.
void StandInSolver::Unsubscribe(int id) { _listeners.erase(id); }

// Expresses a transform in the solver's frame: a body scaled 2 under a solver scaled 4 gets scale
// 0.5. Step makes the reverse trip for position and rotation, and leaves the body's scale alone.
softbody::Pose StandInSolver::PoseOf(const Transform& t) const {
    const Transform& frame = transform();
    softbody::Pose pose;
    pose.position = frame.InverseTransformPoint(t.position());
    pose.rotation = glm::inverse(frame.rotation()) * t.rotation();
    pose.scale = t.lossyScale() / frame.lossyScale();
    return pose;
}

// Returns false when the body has no skinned renderer or its mesh is not from the library. Step
// tries again each time, so a mesh set later still gets the body in. A body in another solver
// should leave that one first, as solver() does.
bool StandInSolver::Join(StandInSoftBody& body) {
    if (_actors.count(body.Id())) return true;
    const auto* skinned = body.GetComponent<render::SkinnedMeshRenderer>();
    const auto blueprint = BlueprintOf(skinned ? skinned->sharedMesh().get() : nullptr);
    if (!blueprint) return false;
    softbody::ActorSettings settings;
    settings.stiffness = body.stiffness();
    settings.userData = Pack(body.Id());
    _actors[body.Id()] = _solver->AddActor(*blueprint, PoseOf(body.transform()), settings);
    body._solver = this;
    return true;
}

void StandInSolver::Leave(StandInSoftBody& body) {
    if (auto it = _actors.find(body.Id()); it != _actors.end()) {
        _solver->RemoveActor(it->second);
        _actors.erase(it);
    }
    // The link may already point to another solver that took the body over, and must then be kept.
    if (body._solver.Get() == this) body._solver = nullptr;
}

softbody::ActorId StandInSolver::ActorOf(const StandInSoftBody& body) const {
    auto it = _actors.find(body.Id());
    return it == _actors.end() ? softbody::ActorId{} : it->second;
}

// Goes from particle to actor to packed id to object, using the report's tables and not _actors,
// so a body that left the solver during delivery can still be found. Null if an index is out of
// range or the object is gone.
StandInSoftBody* StandInSolver::OwnerOf(const softbody::ContactReport& report, std::int32_t particle) const {
    if (particle < 0 || static_cast<std::size_t>(particle) >= report.particleActor.size()) return nullptr;
    const std::int32_t actor = report.particleActor[static_cast<std::size_t>(particle)];
    if (actor < 0 || static_cast<std::size_t>(actor) >= report.actorUserData.size()) return nullptr;
    const std::uint64_t data = report.actorUserData[static_cast<std::size_t>(actor)];
    if (data == 0) return nullptr;
    return dynamic_cast<StandInSoftBody*>(ObjectTable::Instance().Find(Unpack(data)));
}

void StandInSolver::SyncColliders() {
    // The x scale stands for all three axes, so this expects an evenly scaled solver.
    const float toFrame = 1.0f / transform().lossyScale().x;
    std::set<ObjectId> seen;
    for (physics::Collider* c : scene().FindObjectsOfType<physics::Collider>()) {
        if (c->isTrigger() || !c->isActiveAndEnabled()) continue;
        const physics::ColliderGeometry g = c->Geometry();
        const glm::vec3 position = transform().InverseTransformPoint(g.position);
        const glm::quat rotation = glm::inverse(transform().rotation()) * g.rotation;
        ColliderEntry built;
        built.kind = static_cast<int>(g.kind);
        built.halfExtents = g.halfExtents;
        built.scale = g.scale;
        built.radius = g.radius;
        built.halfHeight = g.halfHeight;
        built.hull = g.hull ? static_cast<const void*>(g.hull.get()) : static_cast<const void*>(g.mesh.get());
        seen.insert(c->Id());
        auto it = _colliders.find(c->Id());
        if (it == _colliders.end()) {
            built.id = _solver->AddCollider(ShapeOf(g, toFrame), position, rotation);
            _colliders[c->Id()] = built;
            continue;
        }
        // Building a shape can mean walking a whole mesh's vertices, so it is redone only on a
        // change; the pose below is sent at each sync regardless.
        if (!it->second.Same(built)) {
            _solver->SetColliderShape(it->second.id, ShapeOf(g, toFrame));
            built.id = it->second.id;
            it->second = built;
        }
        _solver->SetColliderPose(it->second.id, position, rotation);
    }
    // What was not seen this time was destroyed, disabled or turned into a trigger, and must stop
    // blocking the bodies.
    for (auto it = _colliders.begin(); it != _colliders.end();) {
        if (seen.count(it->first)) {
            ++it;
        } else {
            _solver->RemoveCollider(it->second.id);
            it = _colliders.erase(it);
        }
    }
}

void StandInSolver::Step(float dt) {
    // Bodies that left (destroyed, disabled, moved out from under the solver) go; live bodies
    // under the solver that are not in it yet join.
    for (auto it = _actors.begin(); it != _actors.end();) {
        auto* body = dynamic_cast<StandInSoftBody*>(ObjectTable::Instance().Find(it->first));
        if (body && body->isActiveAndEnabled() && !body->IsDestroying() && body->transform().IsChildOf(transform())) {
            ++it;
        } else {
            _solver->RemoveActor(it->second);
            if (body && body->_solver.Get() == this) body->_solver = nullptr;
            it = _actors.erase(it);
        }
    }
    for (StandInSoftBody* body : gameObject().GetComponentsInChildren<StandInSoftBody>())
        if (body->isActiveAndEnabled() && !body->IsDestroying()) Join(*body);

    // Has to come before the solver's step, or bodies would collide with moving colliders where
    // they stood last time.
    SyncColliders();
    _solver->SetGravity(physics::Physics::gravity(), transform().rotation());
    _solver->Step(dt);

    for (const auto& [id, actor] : _actors) {
        auto* body = dynamic_cast<StandInSoftBody*>(ObjectTable::Instance().Find(id));
        const softbody::ActorState* state = _solver->ActorStateOf(actor);
        if (!body || !state) continue;
        body->transform().SetPositionAndRotation(transform().TransformPoint(state->origin),
                                                 transform().rotation() * state->rotation);
    }

    // The report is copied out: a listener may take a body out of the solver, which moves the
    // solver's own tables under the report.
    const softbody::ContactReport live = _solver->Report();
    if (live.contacts.empty()) return;
    const std::vector<softbody::ParticleContact> contacts(live.contacts.begin(), live.contacts.end());
    const std::vector<std::int32_t> starts(live.simplexStart.begin(), live.simplexStart.end());
    const std::vector<std::int32_t> counts(live.simplexCount.begin(), live.simplexCount.end());
    const std::vector<std::int32_t> simplices(live.simplices.begin(), live.simplices.end());
    const std::vector<std::int32_t> owners(live.particleActor.begin(), live.particleActor.end());
    const std::vector<std::uint64_t> userData(live.actorUserData.begin(), live.actorUserData.end());
    // The report only views these vectors, so they must outlive the listener calls.
    const softbody::ContactReport report{contacts, starts, counts, simplices, owners, userData};
    std::vector<Listener> listeners;
    for (const auto& [id, l] : _listeners) listeners.push_back(l);
    for (const Listener& l : listeners) Guarded(this, [&] { l(this, report); });
}

// --- soft body ---------------------------------------------------------------------------------

StandInSolver* StandInSoftBody::solver() {
    StandInSolver* current = _solver.Get();
    // An inactive or dying body keeps the link it has and is not joined anywhere.
    if (!isActiveAndEnabled() || IsDestroying()) return current;
    StandInSolver* above = gameObject().GetComponentInParent<StandInSolver>();
    if (current == above) return current;
    // Leaves before joining, so that the old solver does not keep a second actor for this body.
    if (current) current->Leave(*this);
    if (above) above->Join(*this);
    // Read afresh, because Join can fail, and the link is then null.
    return _solver.Get();
}

softbody::ParticleRange StandInSoftBody::Particles() {
    StandInSolver* s = solver();
    if (!s) return {};
    return s->solver().ActorParticles(s->ActorOf(*this));
}

// With no solver above, or no usable mesh yet, the body stays out for now and a later Step can
// take it in.
void StandInSoftBody::OnEnable() {
    if (StandInSolver* s = gameObject().GetComponentInParent<StandInSolver>()) s->Join(*this);
}

void StandInSoftBody::OnDisable() {
    // Takes the actor out at once instead of leaving it to the sweep in the next Step.
    if (StandInSolver* s = _solver.Get()) s->Leave(*this);
}

}  // namespace jw::game
