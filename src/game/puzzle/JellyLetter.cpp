/*
 * Switches a letter between a soft body made of solver particles and a plain mesh, which is used
 * alone while aiming and with a rigid body once the squish has ended. Init comes first, since it
 * stores the actor, mesh and duration that the other methods rely on. Leaving aiming mode restores
 * the soft body, ThrowLetter pushes its particles, StartDiactivatingSquish schedules the change to
 * a rigid body, and a landing after Bounce makes the letter soft again. _isSquishDisactivated
 * records which form is in use and guards both changes between soft and rigid.
 */
#include "game/puzzle/JellyLetter.h"

#include "engine/core/GameObject.h"
#include "engine/core/ObjectApi.h"
#include "engine/core/Scene.h"
#include "game/puzzle/JellyCollisionHandler.h"
#include "game/puzzle/LandingSound.h"
#include "game/puzzle/LetterHand.h"
#include "game/puzzle/LetterParts.h"
#include "game/puzzle/LetterSpawner.h"
#include "game/puzzle/LetterTether.h"

namespace jw::game {

namespace {
// Touching an object on this layer ends a bounce, just as touching another letter does.
constexpr int kLandingLayer = 6;
}

void JellyLetter::Init(bool isMerged, int id, LetterSpawner* letterSpawner, LetterTether* tether, bool useOptimization,
                       float jellyEffectDuration, bool useFreezeRotation) {
    _isFirstMechanics = LetterHand::ScenePlays(scene(), Mechanic::Drop);
    _jellyCollisionHandler = scene().FindObjectOfType<JellyCollisionHandler>();
    _startMaterial = letter_parts::SkinnedMaterial(gameObject());
    // A letter produced by a merge starts with its permission withheld; any other has it from the
    // start.
    _isEnablrToCollide = !isMerged;
    _tether = tether;
    _jellyEffectDuration = jellyEffectDuration;
    _useFreezeRotation = useFreezeRotation;
    _useOptimization = useOptimization;
    _letterSpawner = letterSpawner;
    // Kept so that DisactivateSquish can give the plain mesh and the rigid body the same shape.
    _mesh = letter_parts::SkinnedMesh(gameObject());
    _id = id;
    _squishActor = letter_parts::Actor(gameObject());
    _squishSolver = letter_parts::FindSceneSolver(scene());
    if (!GetComponent<LandingSound>()) gameObject().AddComponent<LandingSound>();
    // Not stored and not killed: one second after Init the letter may merge again, whatever
    // cleared the permission meanwhile.
    tween::Delay(
        1.0f, [this] { _isEnablrToCollide = true; }, this)
        .SetOwner(this);
}

void JellyLetter::ActivateAimingMode() {
    // Marks the letter as no longer soft, so a DisactivateSquish timer that fires during aiming
    // returns early instead of giving the letter in hand a rigid body.
    _isSquishDisactivated = true;
    _isAiming = true;
    letter_parts::SetSkinnedVisible(gameObject(), false);
    const auto material = letter_parts::SkinnedMaterial(gameObject());
    const auto mesh = letter_parts::SkinnedMesh(gameObject());
    RefreshSoftbody();
    SetSoftbodyEnabled(false);
    letter_parts::AddPlainMesh(gameObject(), mesh, material);
}

void JellyLetter::SetMaterial(std::shared_ptr<render::Material> material) {
    // Null brings back the material that Init took from the skinned renderer.
    letter_parts::SetPlainMaterial(gameObject(), material ? std::move(material) : _startMaterial);
}

void JellyLetter::DiactivateAimingMode() {
    // The tether is optional; where there is one, it lets go here so the rope stops following a
    // letter that has left the hand.
    if (LetterTether* tether = _tether.Get()) tether->ClearMoveObject();
    letter_parts::RemovePlainMesh(gameObject());
    letter_parts::SetSkinnedVisible(gameObject(), true);
    RefreshSoftbody();
    SetSoftbodyEnabled(true);
    // Cleared once the soft body is back, otherwise the next DisactivateSquish would return
    // without doing anything.
    _isSquishDisactivated = false;
    _isAiming = false;
    _isThrowed = true;
}

void JellyLetter::ThrowLetter(const glm::vec3& direction, bool rotate) {
    softbody::ParticleSolver& solver = letter_parts::SolverData(*_squishActor);
    const auto particles = Particles();
    if (rotate) {
        _rotate = true;
        auto spin = solver.angularVelocities();
        for (std::uint32_t p : particles) spin[p] = glm::vec4(-1000.0f, 0.0f, 0.0f, 0.0f);
    }
    // The solver's frame has the world's y and z exchanged for throws: (x, y, z) pushes as (x, z, y).
    const glm::vec4 force(1000.0f * direction.x, 1000.0f * direction.z, 1000.0f * direction.y, 0.0f);
    auto forces = solver.externalForces();
    // The same force goes to each particle, so the letter is pushed as a whole. A direction of (0,
    // 1, 0.5) gives (0, 500, 1000).
    for (std::uint32_t p : particles) forces[p] = force;
}

glm::vec3 JellyLetter::GetVelocity() const {
    // Asked for on every letter-to-letter contact: the first particle's, without listing them all.
    Component* actor = _squishActor.Get();
    const std::optional<std::uint32_t> first = actor ? letter_parts::FirstActorParticle(*actor) : std::nullopt;
    // No actor, or an actor without particles, counts as standing still.
    if (!first) return glm::vec3(0.0f);
    const glm::vec4 v = letter_parts::SolverData(*actor).velocities()[*first];
    return {v.x, v.y, v.z};
}

void JellyLetter::StartDiactivatingSquish() {
    _isSquishActive = false;
    // The handle is stored so that KillTweens can cancel the change if the letter is disabled
    // before the time is up.
    _diactivateSquishTween = tween::Delay(
                                 _jellyEffectDuration, [this] { DisactivateSquish(); }, this)
                                 .SetOwner(this);
}

void JellyLetter::DisactivateSquish() {
    // A letter that is already out of its soft form, one being aimed included, is left as it is.
    if (_isSquishDisactivated || !_squishActor) return;
    _rotate = false;
    _isSquishActive = false;
    _isSquishDisactivated = true;
    _isThrowed = false;
    if (!letter_parts::ActorInSolver(*_squishActor)) return;

    const auto particles = Particles();
    glm::vec3 spin(0.0f);
    _velocity = glm::vec3(0.0f);
    // The motion is read while the soft body is still on, so the rigid body added below can carry
    // it on. The first particle stands for the whole letter; with no particles both velocity and
    // spin stay zero.
    if (!particles.empty()) {
        softbody::ParticleSolver& solver = letter_parts::SolverData(*_squishActor);
        const glm::vec4 v = solver.velocities()[particles.front()];
        const glm::vec4 w = solver.angularVelocities()[particles.front()];
        _velocity = {v.x, v.y, v.z};
        spin = {w.x, w.y, w.z};
    }

    letter_parts::SetSkinnedVisible(gameObject(), false);
    const auto material = letter_parts::SkinnedMaterial(gameObject());
    RefreshSoftbody();
    SetSoftbodyEnabled(false);
    letter_parts::AddPlainMesh(gameObject(), _mesh, material);
    // The solver's frame runs opposite to the world's here, so the body leaves with the velocity
    // of its particles turned round.
    letter_parts::AddRigidBody(gameObject(), _mesh, _useFreezeRotation, -_velocity, spin);
    if (_isFirstMechanics) {
        // In a Drop scene only the roll survives: angles of (20, 95, 30) become (0, 180, 30).
        const glm::vec3 e = transform().eulerAngles();
        transform().SetEulerAngles({0.0f, 180.0f, e.z});
    }
}

void JellyLetter::ActivateSquish() {
    if (!_isSquishDisactivated) return;
    _isSquishActive = true;
    _activaeColliderTween.Kill();
    _enableToUseCollider = false;
    // Reverses DisactivateSquish: the rigid body and the plain mesh are removed before the soft
    // parts are switched on again.
    letter_parts::RemoveRigidBody(gameObject());
    letter_parts::RemovePlainMesh(gameObject());
    RefreshSoftbody();
    letter_parts::SetEnabled(_squishSoftbody.Get(), true);
    letter_parts::SetSkinnedVisible(gameObject(), true);
    letter_parts::SetEnabled(_squishSoftbodySkinner.Get(), true);
    _isSquishDisactivated = false;
}

void JellyLetter::Bounce() {
    // The delay keeps contacts in the first 0.2 s from counting as the landing, and the stored
    // handle lets KillTweens cancel it.
    _bounceTween = tween::Delay(
                       0.2f, [this] { _isBounced = true; }, this)
                       .SetOwner(this);
}

void JellyLetter::KillTweens() {
    _diactivateSquishTween.Kill();
    _activaeColliderTween.Kill();
    _bounceTween.Kill();
    _throwRotateTween.Kill();
}

void JellyLetter::DestroyLetter() {
    // Permission goes first because the object lives on until the end of the frame and can still
    // be touched before then.
    _isEnablrToCollide = false;
    Destroy(&gameObject());
}

void JellyLetter::ReturnFromMerge(const glm::vec3& scale) {
    // Makes the letter an ordinary one again: the caller supplies the scale to restore, and both
    // merge flags are reset so that it can be paired anew.
    transform().SetLocalScale(scale);
    _isEnablrToCollide = true;
    _isMerging = false;
}

void JellyLetter::DiactivateCollider() {
    _activaeColliderTween.Kill();
    _enableToUseCollider = false;
}

std::shared_ptr<const MeshData> JellyLetter::SharedMesh() const { return letter_parts::SkinnedMesh(gameObject()); }

std::shared_ptr<render::Material> JellyLetter::SkinnedMaterial() const {
    return letter_parts::SkinnedMaterial(gameObject());
}

// Stops the stored timers, so a disabled letter is not turned rigid or armed for landing later.
void JellyLetter::OnDisable() { KillTweens(); }

void JellyLetter::OnCollisionEnter(const Collision& collision) {
    GameObject* other = collision.gameObject.Get();
    if (!other) return;
    // The rigid-contact merge road: closed while the collider gate is shut, which nothing opens.
    if (JellyLetter* otherLetter = other->GetComponent<JellyLetter>();
        otherLetter && _enableToUseCollider && otherLetter->_enableToUseCollider && otherLetter->_id == _id &&
        _isEnablrToCollide && otherLetter->_isEnablrToCollide) {
        otherLetter->DiactivateCollider();
        DiactivateCollider();
        if (LetterSpawner* spawner = _letterSpawner.Get())
            spawner->MergeLetters(_id + 1, this, otherLetter, glm::vec3(0.0f));
    }
    // The landing rule: 0.2 s after a bounce, the first touch of the ground or of a letter makes
    // the letter soft again.
    if (_isBounced && (other->layer() == kLandingLayer || other->GetComponent<JellyLetter>())) {
        // Used up by the first landing, so later touches do nothing until Bounce is called again.
        _isBounced = false;
        ActivateSquish();
    }
}

std::vector<std::uint32_t> JellyLetter::Particles() const {
    // The list is fetched anew on each call; without an actor it is empty, and loops over it do
    // nothing.
    if (Component* actor = _squishActor.Get()) return letter_parts::ActorParticles(*actor);
    return {};
}

void JellyLetter::RefreshSoftbody() {
    // Looked up again before each switch, so that enabling or disabling acts on the components the
    // object has at that moment.
    _squishSoftbody = letter_parts::Softbody(gameObject());
    _squishSoftbodySkinner = letter_parts::Skinner(gameObject());
}

void JellyLetter::SetSoftbodyEnabled(bool enabled) {
    letter_parts::SetEnabled(_squishSoftbody.Get(), enabled);
    letter_parts::SetEnabled(_squishSoftbodySkinner.Get(), enabled);
}

}  // namespace jw::game
