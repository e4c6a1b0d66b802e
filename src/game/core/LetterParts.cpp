#include "game/core/LetterParts.h"

#include "engine/core/GameObject.h"
#include "engine/core/ObjectApi.h"
#include "engine/core/Ref.h"
#include "engine/core/Scene.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "game/core/SoftBodyStandIn.h"
#include "game/levels/TextLabel.h"

namespace jw::game::letter_parts {

namespace {

// Does nothing when the component is absent, so the Remove functions below can run on a letter
// that never got the parts.
template <class T>
void DestroyIfPresent(GameObject& go) {
    if (T* c = go.GetComponent<T>()) Destroy(c);
}

// Searches depth first, the object's own label before its children's. An inactive object ends its
// whole branch, but a disabled label does not: the search goes on into the children.
Component* FirstActiveLabel(GameObject& go) {
    if (!go.activeInHierarchy()) return nullptr;
    if (Component* label = TextLabel::On(go); label && label->enabled()) return label;
    for (Transform* child : go.transform().children())
        if (Component* label = FirstActiveLabel(child->gameObject())) return label;
    return nullptr;
}

physics::Rigidbody& BodyOf(GameObject& letter) {
    return *Ref<physics::Rigidbody>(letter.GetComponent<physics::Rigidbody>());
}

}  // namespace

glm::vec3 Gravity() { return physics::Physics::gravity(); }

// --- the solver --------------------------------------------------------------------------------

Component* FindSolver(GameObject& root) { return root.GetComponentInChildren<StandInSolver>(); }

Component* SolverOn(GameObject& go) { return go.GetComponent<StandInSolver>(); }

Component* FindSceneSolver(const Scene& scene) { return scene.FindObjectOfType<StandInSolver>(); }

// The returned id is what UnsubscribeContacts needs, so the caller must keep it. A component that
// is not a StandInSolver makes the reference cast throw std::bad_cast.
int SubscribeContacts(Component& solver, ContactListener listener) {
    return dynamic_cast<StandInSolver&>(solver).Subscribe(std::move(listener));
}

void UnsubscribeContacts(Component& solver, int id) { dynamic_cast<StandInSolver&>(solver).Unsubscribe(id); }

// Unlike in the subscribe calls, the pointer cast turns a null or foreign solver into "no owner".
// Null also comes back when the particle belongs to no body that still exists.
GameObject* ParticleOwner(Component* solver, const softbody::ContactReport& report, std::int32_t particle) {
    auto* s = dynamic_cast<StandInSolver*>(solver);
    StandInSoftBody* body = s ? s->OwnerOf(report, particle) : nullptr;
    return body ? &body->gameObject() : nullptr;
}

// --- the soft body -----------------------------------------------------------------------------

Component* Actor(GameObject& letter) { return letter.GetComponent<StandInSoftBody>(); }

Component* Softbody(GameObject& letter) { return letter.GetComponent<StandInSoftBody>(); }

// The stand-in draws the rest mesh where the body is; it has no skinner of its own.
Component* Skinner(GameObject&) { return nullptr; }

// Null is let through, so a missing part such as Skinner's result can be passed straight in.
void SetEnabled(Component* component, bool enabled) {
    if (component) component->SetEnabled(enabled);
}

// Not a pure query: solver() may first move the body into the solver that is now above it, and
// then answers.
bool ActorInSolver(Component& actor) { return dynamic_cast<StandInSoftBody&>(actor).solver() != nullptr; }

// Call this for a body that is in a solver, which ActorInSolver tells.
softbody::ParticleSolver& SolverData(Component& actor) {
    return Ref<StandInSolver>(dynamic_cast<StandInSoftBody&>(actor).solver())->solver();
}

// Spells the contiguous range out as indices: first 40 with count 3 gives 40, 41, 42.
std::vector<std::uint32_t> ActorParticles(Component& actor) {
    const softbody::ParticleRange range = dynamic_cast<StandInSoftBody&>(actor).Particles();
    std::vector<std::uint32_t> out(range.count);
    for (std::uint32_t i = 0; i < range.count; ++i) out[i] = range.first + i;
    return out;
}

// The stand-in solver takes every live collider of its scene as it is, so there is nothing to add.
void AddColliderAdapter(GameObject&, Component&) {}
void RemoveColliderAdapter(GameObject&) {}

// --- rendering ---------------------------------------------------------------------------------

std::shared_ptr<const MeshData> SkinnedMesh(const GameObject& letter) {
    const auto* skinned = letter.GetComponent<render::SkinnedMeshRenderer>();
    return skinned ? skinned->sharedMesh() : nullptr;
}

std::shared_ptr<render::Material> SkinnedMaterial(const GameObject& letter) {
    const auto* skinned = letter.GetComponent<render::SkinnedMeshRenderer>();
    return skinned ? skinned->material() : nullptr;
}

void SetSkinnedVisible(GameObject& letter, bool visible) {
    if (auto* skinned = letter.GetComponent<render::SkinnedMeshRenderer>()) skinned->SetEnabled(visible);
}

void AddPlainMesh(GameObject& letter, std::shared_ptr<const MeshData> mesh, std::shared_ptr<render::Material> material) {
    auto* renderer = letter.AddComponent<render::MeshRenderer>();
    auto* filter = letter.AddComponent<render::MeshFilter>();
    renderer->SetMaterial(std::move(material));
    renderer->SetContactShadow(true);
    filter->SetSharedMesh(std::move(mesh));
}

void SetPlainMaterial(GameObject& letter, std::shared_ptr<render::Material> material) {
    Ref<render::MeshRenderer>(letter.GetComponent<render::MeshRenderer>())->SetMaterial(std::move(material));
}

void RemovePlainMesh(GameObject& letter) {
    DestroyIfPresent<render::MeshRenderer>(letter);
    DestroyIfPresent<render::MeshFilter>(letter);
}

Component* FindTextLabel(GameObject& root) { return FirstActiveLabel(root); }

void SetLabelText(Component& label, const std::string& text) { TextLabel::SetText(label, text); }

// --- rigid mode --------------------------------------------------------------------------------

void AddRigidBody(GameObject& letter, std::shared_ptr<const MeshData> mesh, bool freezeRotation,
                  const glm::vec3& velocity, const glm::vec3& angularVelocity) {
    auto* collider = letter.AddComponent<physics::MeshCollider>();
    collider->SetConvex(true);
    auto* body = letter.AddComponent<physics::Rigidbody>();
    // Besides tilting about X and Y this locks movement along Z, so the letter stays in its XY
    // plane and can still spin about Z.
    if (freezeRotation)
        body->SetConstraints(physics::RigidbodyConstraints::FreezePositionZ | physics::RigidbodyConstraints::FreezeRotationX |
                             physics::RigidbodyConstraints::FreezeRotationY);
    // Sweeps the body along its path, so that a fast letter does not pass through a thin collider
    // between two steps.
    body->SetCollisionDetectionMode(physics::CollisionDetectionMode::ContinuousDynamic);
    collider->SetSharedMesh(mesh);
    body->SetIsKinematicForParticles(true);
    AddColliderAdapter(letter, *collider);
    body->SetVelocity(velocity);
    body->SetAngularVelocity(angularVelocity);
}

void RemoveRigidBody(GameObject& letter) {
    RemoveColliderAdapter(letter);
    DestroyIfPresent<physics::MeshCollider>(letter);
    DestroyIfPresent<physics::Rigidbody>(letter);
}

// ForceMode::Force acts over one physics step, so a lasting push needs a new call for each step.
void AddForce(GameObject& letter, const glm::vec3& force) { BodyOf(letter).AddForce(force, physics::ForceMode::Force); }

void SetAngularVelocity(GameObject& letter, const glm::vec3& angularVelocity) {
    BodyOf(letter).SetAngularVelocity(angularVelocity);
}

// As a trigger it pushes nothing, and StandInSolver::SyncColliders skips triggers, so soft bodies
// pass through it.
Component* AddTriggerSphere(GameObject& go, float radius) {
    auto* sphere = go.AddComponent<physics::SphereCollider>();
    sphere->SetIsTrigger(true);
    sphere->SetRadius(radius);
    return sphere;
}

}  // namespace jw::game::letter_parts
