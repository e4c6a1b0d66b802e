#pragma once
// Listens to the soft-body solver's particle contacts, on the solver's own object. It finds two
// touching letters of one grade and asks the spawner to merge them, and tells breakable obstacles
// that a particle reached them. Merges are decided here and nowhere else.

#include <functional>
#include <unordered_map>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/softbody/ContactReport.h"
#include "engine/tween/Tween.h"

namespace jw {
class GameObject;
}

namespace jw::game {

class JellyLetter;
class LetterSpawner;

class JellyCollisionHandler final : public Component {
    JW_COMPONENT(JellyCollisionHandler)

public:
    // Who owns a particle of a report: the owning actor's object, or null for a particle without
    // an owner. The solver component supplies this; tests may feed their own.
    using ParticleOwner = std::function<GameObject*(std::int32_t particle)>;

    void UseOptimization(bool state) { _useOptimization = state; }

    // The report handler: at most one merge starts per report.
    void Solver_OnParticleCollision(Component* sender, const softbody::ContactReport& e);
    void HandleReport(const softbody::ContactReport& e, const ParticleOwner& owner);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Reflect(FieldVisitor& v) override { v.Field("_maxActiveJellyCount", _maxActiveJellyCount); }

private:
    // What an owner of a report's particles is, worked out once per report: a report lists
    // thousands of contacts between a few bodies.
    struct OwnerKind {
        bool breakable = false;
        bool letterTag = false;
        JellyLetter* letter = nullptr;  // tagged a letter: its letter component, possibly none
        float speed2 = -1.0f;           // the letter's squared speed, once asked for (below 0: not yet)
    };
    OwnerKind& KindOf(GameObject& owner);
    // A particle's owner and what it is. The owner is asked once per body of the report (by its
    // actor table entry) where the report has the table, else once per particle.
    struct Owner {
        GameObject* go = nullptr;
        OwnerKind* kind = nullptr;
    };
    Owner OwnerOf(std::int32_t particle, const softbody::ContactReport& e, const ParticleOwner& owner);

    std::unordered_map<GameObject*, OwnerKind> _ownerKinds;  // for the report being handled
    struct KnownOwner {
        bool known = false;
        Owner owner;
    };
    std::vector<KnownOwner> _actorOwners;  // for the report being handled, by actor table entry
    int _maxActiveJellyCount = 4;
    Ref<LetterSpawner> _letterSpawner;
    Ref<Component> _solver;
    tween::TweenHandle _timerTween;
    int _activeJellyCount = 0;
    bool _useOptimization = false;
    bool _isFirstMover = false;
    bool _isCollideWallSoundPlayed = false;
    bool _isCollideLetetrSoundPlayed = false;
    int _subscription = 0;
};

}  // namespace jw::game
