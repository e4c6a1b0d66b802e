/*
 * Turns plain calls on a letter's GameObject into work on its render, soft-body and physics
 * components. Nothing is stored here: each call looks up the component it needs, so the letter
 * itself holds the state. Components travel as the base Component type and are cast back inside,
 * which keeps the concrete types out of the callers' sight. The Add and Remove calls work in
 * pairs, and the calls that act on a plain mesh or a rigid body count on the matching Add having
 * run first.
 */
#include "game/puzzle/LetterParts.h"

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
#include "engine/softbody/ColliderAdapter.h"
#include "engine/softbody/SoftBodyActor.h"
#include "engine/softbody/SoftBodySkinner.h"
#include "engine/softbody/SoftBodySolver.h"
#include "game/puzzle/TextLabel.h"

namespace jw::game::letter_parts {

namespace {

// A missing component is simply skipped, which lets the Remove calls below run on a letter that
// has none or only some of the parts.
template <class T> void DestroyIfPresent(GameObject& go) {
    if (T* c = go.GetComponent<T>()) Destroy(c);
}

// Searches depth first, an object before its children and the children in order. An inactive
// object ends the search of its whole branch, while a disabled label is only passed over and the
// children below it are still tried.
Component* FirstActiveLabel(GameObject& go) {
    if (!go.activeInHierarchy()) return nullptr;
    if (Component* label = TextLabel::On(go); label && label->enabled()) return label;
    for (Transform* child : go.transform().children())
        if (Component* label = FirstActiveLabel(child->gameObject())) return label;
    return nullptr;
}

// The letter must already have its Rigidbody, so AddRigidBody has to come before AddForce or
// SetAngularVelocity.
physics::Rigidbody& BodyOf(GameObject& letter) {
    return *Ref<physics::Rigidbody>(letter.GetComponent<physics::Rigidbody>());
}

}  // namespace

glm::vec3 Gravity() { return physics::Physics::gravity(); }

// --- the solver --------------------------------------------------------------------------------

Component* FindSolver(GameObject& root) { return root.GetComponentInChildren<softbody::SoftBodySolver>(); }

Component* SolverOn(GameObject& go) { return go.GetComponent<softbody::SoftBodySolver>(); }

Component* FindSceneSolver(const Scene& scene) { return scene.FindObjectOfType<softbody::SoftBodySolver>(); }

// The listener is moved into a wrapper that passes the solver on as a plain Component. The cast is
// to a reference, so a component of another type throws std::bad_cast instead of being ignored.
int SubscribeContacts(Component& solver, ContactListener listener) {
    return dynamic_cast<softbody::SoftBodySolver&>(solver).AddContactListener(
        [listener = std::move(listener)](softbody::SoftBodySolver& sender, const softbody::ContactReport& report) {
            listener(&sender, report);
        });
}

// The id has meaning only for the solver that gave it out, so pass the same one that was
// subscribed to.
void UnsubscribeContacts(Component& solver, int id) {
    dynamic_cast<softbody::SoftBodySolver&>(solver).RemoveContactListener(id);
}

// The pointer cast lets a null solver, or a component that is not one, through: the function
// returned then answers null for every particle. It keeps a bare pointer, so it must not be called
// after the solver is gone.
std::function<GameObject*(std::int32_t)> ParticleOwners(Component* solver) {
    auto* s = dynamic_cast<softbody::SoftBodySolver*>(solver);
    return [s](std::int32_t particle) -> GameObject* {
        softbody::SoftBodyActor* actor = s ? s->ActorOfParticle(particle) : nullptr;
        return actor ? &actor->gameObject() : nullptr;
    };
}

// --- the soft body -----------------------------------------------------------------------------

// The actor is the soft-body component itself: one component that the letter switches on and off.
Component* Actor(GameObject& letter) { return letter.GetComponent<softbody::SoftBodyActor>(); }

// The same component that Actor returns, so switching one off switches off the other.
Component* Softbody(GameObject& letter) { return letter.GetComponent<softbody::SoftBodyActor>(); }

Component* Skinner(GameObject& letter) { return letter.GetComponent<softbody::SoftBodySkinner>(); }

// Null is accepted, so the result of Actor, Softbody or Skinner can be passed straight in.
void SetEnabled(Component* component, bool enabled) {
    if (component) component->SetEnabled(enabled);
}

bool ActorInSolver(Component& actor) { return dynamic_cast<softbody::SoftBodyActor&>(actor).inSolver(); }

// Goes from the actor to its solver component and on to the particle data, so the actor must have
// a solver when this is called.
softbody::ParticleSolver& SolverData(Component& actor) {
    return Ref<softbody::SoftBodySolver>(dynamic_cast<softbody::SoftBodyActor&>(actor).solver())->solver();
}

// Expands the actor's range into single indices: first 40 and count 3 give 40, 41, 42. A count of
// 0 gives an empty list.
std::vector<std::uint32_t> ActorParticles(Component& actor) {
    const softbody::ParticleRange range = dynamic_cast<softbody::SoftBodyActor&>(actor).particles();
    std::vector<std::uint32_t> out(range.count);
    for (std::uint32_t i = 0; i < range.count; ++i) out[i] = range.first + i;
    return out;
}

std::optional<std::uint32_t> FirstActorParticle(Component& actor) {
    const softbody::ParticleRange range = dynamic_cast<softbody::SoftBodyActor&>(actor).particles();
    // With no particles, the range's first index would name a particle that is not this actor's.
    if (range.count == 0) return std::nullopt;
    return range.first;
}

void AddColliderAdapter(GameObject& go, Component& collider) {
    go.AddComponent<softbody::ColliderAdapter>()->SetSourceCollider(&dynamic_cast<physics::Collider&>(collider));
}

void RemoveColliderAdapter(GameObject& go) { DestroyIfPresent<softbody::ColliderAdapter>(go); }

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

// The skinned renderer is left as it is; SetSkinnedVisible has to hide it, or the letter has two
// renderers enabled at once.
void AddPlainMesh(GameObject& letter, std::shared_ptr<const MeshData> mesh,
                  std::shared_ptr<render::Material> material) {
    auto* renderer = letter.AddComponent<render::MeshRenderer>();
    auto* filter = letter.AddComponent<render::MeshFilter>();
    renderer->SetMaterial(std::move(material));
    renderer->SetContactShadow(true);
    filter->SetSharedMesh(std::move(mesh));
}

// Works on the renderer that AddPlainMesh added, so it belongs between that call and
// RemovePlainMesh.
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
    // What stays free is movement in x and y and turning about z, so the letter keeps to its
    // plane. Without the flag nothing is frozen, the z position included.
    if (freezeRotation)
        body->SetConstraints(physics::RigidbodyConstraints::FreezePositionZ |
                             physics::RigidbodyConstraints::FreezeRotationX |
                             physics::RigidbodyConstraints::FreezeRotationY);
    body->SetCollisionDetectionMode(physics::CollisionDetectionMode::ContinuousDynamic);
    collider->SetSharedMesh(mesh);
    body->SetIsKinematicForParticles(true);
    // Comes after the collider is made, since the adapter takes it as its source.
    AddColliderAdapter(letter, *collider);
    body->SetVelocity(velocity);
    body->SetAngularVelocity(angularVelocity);
}

// The adapter goes first because it refers to the collider removed next.
void RemoveRigidBody(GameObject& letter) {
    RemoveColliderAdapter(letter);
    DestroyIfPresent<physics::MeshCollider>(letter);
    DestroyIfPresent<physics::Rigidbody>(letter);
}

void AddForce(GameObject& letter, const glm::vec3& force) { BodyOf(letter).AddForce(force, physics::ForceMode::Force); }

// Sets the spin outright, replacing the one given to AddRigidBody.
void SetAngularVelocity(GameObject& letter, const glm::vec3& angularVelocity) {
    BodyOf(letter).SetAngularVelocity(angularVelocity);
}

// Returned as a Component, so the caller can keep hold of the sphere without knowing its physics
// type.
Component* AddTriggerSphere(GameObject& go, float radius) {
    auto* sphere = go.AddComponent<physics::SphereCollider>();
    sphere->SetIsTrigger(true);
    sphere->SetRadius(radius);
    return sphere;
}

}  // namespace jw::game::letter_parts
