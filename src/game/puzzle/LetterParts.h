#pragma once
// The engine parts a letter is made of, in one place: its skinned and plain renderers, its soft
// body in the scene's solver, and the rigid body it becomes for a hop. The letters, the spawner,
// the contact handler and the obstacles reach the render, soft-body and physics modules only
// through these calls, so the rules of the game read the same whatever those modules look like.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/MeshData.h"
#include "engine/softbody/ContactReport.h"
#include "engine/softbody/ParticleSolver.h"

namespace jw {
class Component;
class GameObject;
class Scene;
}  // namespace jw

namespace jw::render {
class Material;
}

namespace jw::game::letter_parts {

// --- the solver --------------------------------------------------------------------------------
// The solver component among `root` and its active children, on `go` itself, or the scene's first.
Component* FindSolver(GameObject& root);
Component* SolverOn(GameObject& go);
Component* FindSceneSolver(const Scene& scene);
using ContactListener = std::function<void(Component* sender, const softbody::ContactReport& report)>;
// Returns an id for UnsubscribeContacts.
int SubscribeContacts(Component& solver, ContactListener listener);
void UnsubscribeContacts(Component& solver, int id);
// Finds the object of the actor that owns a particle of the solver's reports; null for a particle
// without one. Made once per report: it is asked for every particle of every contact.
std::function<GameObject*(std::int32_t particle)> ParticleOwners(Component* solver);
// The engine's physics gravity (world space).
glm::vec3 Gravity();

// --- the soft body -----------------------------------------------------------------------------
Component* Actor(GameObject& letter);
Component* Softbody(GameObject& letter);
Component* Skinner(GameObject& letter);
void SetEnabled(Component* component, bool enabled);
// Whether the actor's particles are in a solver now.
bool ActorInSolver(Component& actor);
softbody::ParticleSolver& SolverData(Component& actor);
std::vector<std::uint32_t> ActorParticles(Component& actor);
// The first of them (they are contiguous), or none; asks for no list.
std::optional<std::uint32_t> FirstActorParticle(Component& actor);
// Lets soft bodies collide with `collider` (one way: particles never push it), and takes that away.
void AddColliderAdapter(GameObject& go, Component& collider);
void RemoveColliderAdapter(GameObject& go);

// --- rendering ---------------------------------------------------------------------------------
std::shared_ptr<const MeshData> SkinnedMesh(const GameObject& letter);
std::shared_ptr<render::Material> SkinnedMaterial(const GameObject& letter);
void SetSkinnedVisible(GameObject& letter, bool visible);
// A plain mesh renderer and filter for aiming and rigid mode.
void AddPlainMesh(GameObject& letter, std::shared_ptr<const MeshData> mesh, std::shared_ptr<render::Material> material);
void SetPlainMaterial(GameObject& letter, std::shared_ptr<render::Material> material);
void RemovePlainMesh(GameObject& letter);
// The first text label on `root` or its active children, and writing it.
Component* FindTextLabel(GameObject& root);
void SetLabelText(Component& label, const std::string& text);

// --- rigid mode --------------------------------------------------------------------------------
// A convex mesh collider, a continuous-detection rigid body (position z and rotation x, y frozen
// when asked) and the solver's collider adapter, kinematic for particles, so soft letters bump
// into the rigid one without pushing it.
void AddRigidBody(GameObject& letter, std::shared_ptr<const MeshData> mesh, bool freezeRotation,
                  const glm::vec3& velocity, const glm::vec3& angularVelocity);
// Adapter, rigid-body adapter, collider and rigid body, each if present.
void RemoveRigidBody(GameObject& letter);
// On the letter's rigid body, continuous force mode.
void AddForce(GameObject& letter, const glm::vec3& force);
void SetAngularVelocity(GameObject& letter, const glm::vec3& angularVelocity);
// A trigger sphere collider on `go`.
Component* AddTriggerSphere(GameObject& go, float radius);

}  // namespace jw::game::letter_parts
