#pragma once
// One throwable letter. Most of the time it is a soft body in the solver; while the player aims it
// is a plain mesh with no collider at all; for a merge's hop, and after an ice cube's timer, it is
// an engine rigid body. This component owns the switches between the three, the throw push on the
// particles, the letter's grade and its permission to merge.

#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/MeshData.h"
#include "engine/core/Ref.h"
#include "engine/softbody/ParticleBlueprint.h"
#include "engine/tween/Tween.h"

namespace jw::render {
class Material;
}

namespace jw::game {

class JellyCollisionHandler;
class LetterSpawner;
class LetterTether;

class JellyLetter final : public Component {
    JW_COMPONENT(JellyLetter)

public:
    int ID() const { return _id; }
    bool IsEnablrToCollide() const { return _isEnablrToCollide; }
    bool IsSquishDiactivate() const { return _isSquishDisactivated; }
    bool IsSquishActivate() const { return _isSquishActive; }
    bool EnableToUseCollider() const { return _enableToUseCollider; }
    bool IsThrowed() const { return _isThrowed; }
    // In the player's hand: a plain mesh carried about, between the aiming mode's start and end.
    bool IsAiming() const { return _isAiming; }

    void Init(bool isMerged, int id, LetterSpawner* letterSpawner, LetterTether* tether, bool useOptimization,
              float jellyEffectDuration, bool useFreezeRotation);

    void ActivateAimingMode();
    // None restores the material the letter had at Init.
    void SetMaterial(std::shared_ptr<render::Material> material);
    void DiactivateAimingMode();
    // The direction comes in the world's terms and goes to the solver with y and z exchanged.
    void ThrowLetter(const glm::vec3& direction, bool rotate);
    glm::vec3 GetVelocity() const;
    void StartDiactivatingSquish();
    void DisactivateSquish();
    void ActivateSquish();
    void Bounce();
    void KillTweens();
    void DestroyLetter();
    void NotEnableToCollide() { _isEnablrToCollide = false; }
    void DiactivateCollider();

    // The look every caller copies: the skinned renderer's shared mesh and its material.
    std::shared_ptr<const MeshData> SharedMesh() const;
    std::shared_ptr<render::Material> SkinnedMaterial() const;

    void OnDisable() override;
    void OnCollisionEnter(const Collision& collision) override;

private:
    // The letter's particles in the solver, in the actor's order (empty while it is out).
    std::vector<std::uint32_t> Particles() const;
    void RefreshSoftbody();
    void SetSoftbodyEnabled(bool enabled);

    Ref<JellyCollisionHandler> _jellyCollisionHandler;
    Ref<LetterTether> _tether;
    Ref<LetterSpawner> _letterSpawner;
    std::shared_ptr<const softbody::ParticleBlueprint> _blueprint;
    std::shared_ptr<const MeshData> _mesh;
    std::vector<glm::vec3> _startParticlePositions;
    Ref<Component> _squishActor;
    Ref<Component> _squishSolver;
    std::shared_ptr<render::Material> _startMaterial;
    float _startZPosition = 0.0f;
    int _id = 0;
    float _jellyEffectDuration = 0.0f;
    bool _isEnablrToCollide = true;
    bool _useFreezeRotation = false;
    bool _isFirstMechanics = false;
    glm::vec3 _jellyScale{1.0f};
    glm::vec3 _velocity{0.0f};
    glm::vec3 _previousFramePosition{0.0f};
    Ref<Component> _squishSoftbody;
    Ref<Component> _squishSoftbodySkinner;
    bool _isSquishActive = true;
    bool _isSquishDisactivated = false;
    bool _enableToUseCollider = false;
    tween::TweenHandle _diactivateSquishTween;
    tween::TweenHandle _activaeColliderTween;
    tween::TweenHandle _bounceTween;
    tween::TweenHandle _throwRotateTween;
    bool _useOptimization = false;
    bool _isThrowed = false;
    bool _isAiming = false;
    bool _isBounced = false;
    bool _rotate = false;
};

}  // namespace jw::game
