// LetterSpawner::MergeLetters: two touching letters of one grade become one letter of the next.
// The feedback and the pull together start at once; 0.11 s later both letters are gone and the
// new one stands at their midpoint, pops in, is offered to the goal word, hops (in the throwing
// mechanics) and leaves a trigger sphere that breaks obstacles.

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/ObjectApi.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/tween/Ease.h"
#include "game/feedback/AudioManager.h"
#include "game/feedback/ParticleDeleter.h"
#include "game/feedback/PlayHaptic.h"
#include "game/feedback/ShakeIt.h"
#include "game/puzzle/Alphabet.h"
#include "game/puzzle/JellyLetter.h"
#include "game/puzzle/LetterParts.h"
#include "game/puzzle/LetterSpawner.h"
#include "game/puzzle/LevelGoalText.h"
#include "game/puzzle/MergeCollider.h"

namespace jw::game {
namespace {

// The merged letter's pop: from 0.6 of its size out past it to 1.12 in the first 60% of the time,
// then back to its own size.
constexpr float kPopFrom = 0.6f;
constexpr float kPopPeak = 1.12f;
constexpr float kPopPeakAt = 0.6f;
constexpr float kPopDuration = 0.35f;

float PopScale(float progress) {
    if (progress < kPopPeakAt)
        return kPopFrom + (kPopPeak - kPopFrom) * tween::Evaluate(tween::Ease::OutQuad, progress / kPopPeakAt);
    return kPopPeak +
           (1.0f - kPopPeak) * tween::Evaluate(tween::Ease::InOutSine, (progress - kPopPeakAt) / (1.0f - kPopPeakAt));
}

}  // namespace

// Each merge keeps its own pair and point, so merges that overlap in time do not disturb each other.
struct LetterSpawner::MergeState {
    Ref<JellyLetter> firstJellyLetter;
    Ref<JellyLetter> secondJellyLetter;
    int mergedLevel = 0;
    glm::vec3 movePoint{0.0f};
    glm::vec3 firstScale{1.0f};  // the sizes they had, for a pair that cannot complete
    glm::vec3 secondScale{1.0f};
};

bool LetterSpawner::MergeLetters(int mergedLevel, JellyLetter* firstJellyLetter, JellyLetter* secondJellyLetter,
                                 const glm::vec3& /*velocity*/) {
    if (!firstJellyLetter || !secondJellyLetter) return false;
    if (!firstJellyLetter->IsEnablrToCollide() || !secondJellyLetter->IsEnablrToCollide()) return false;
    // A letter already pulled into a merge would leave its second partner shrunk and barred for
    // good once the first merge takes it away.
    if (firstJellyLetter->IsMerging() || secondJellyLetter->IsMerging()) return false;
    // Two letters of the highest grade would be destroyed for a letter that cannot be made; such a
    // pair simply does not merge.
    if (!HasTemplate(mergedLevel)) return false;

    // Each grade merges a semitone higher than the last, up to a fifth (1.5): a growing chain
    // climbs, and the top of the climb is still the loudest sound of a throw.
    AudioManager::instance->Pitch("merge", std::exp2(static_cast<float>(std::clamp(mergedLevel - 1, 0, 7)) / 12.0f));
    ++_mergeCount;
    AudioManager::instance->Play("merge", false);
    PlayHaptic::instance->PlayHapticPreset("Failure");
    ShakeIt::instance->ShakeCamera(4.0f, 0.7f);

    firstJellyLetter->MarkMerging();
    secondJellyLetter->MarkMerging();
    auto merge = std::make_shared<MergeState>();
    merge->firstJellyLetter = firstJellyLetter;
    merge->secondJellyLetter = secondJellyLetter;
    merge->mergedLevel = mergedLevel;
    merge->movePoint = (firstJellyLetter->transform().position() + secondJellyLetter->transform().position()) * 0.5f;
    merge->firstScale = firstJellyLetter->transform().localScale();
    merge->secondScale = secondJellyLetter->transform().localScale();

    const glm::vec3 small(0.2f);
    _scaleFirstLetterTween =
        tween::Scale(firstJellyLetter->transform(), small, 0.1f).SetEase(tween::Ease::Linear).SetOwner(this);
    _scaleSecondLetterTween =
        tween::Scale(secondJellyLetter->transform(), small, 0.1f).SetEase(tween::Ease::Linear).SetOwner(this);
    _moveSecondLetterTween =
        tween::Move(secondJellyLetter->transform(), merge->movePoint, 0.1f).SetEase(tween::Ease::Linear).SetOwner(this);
    _moveFirstLetterTween =
        tween::Move(firstJellyLetter->transform(), merge->movePoint, 0.1f).SetEase(tween::Ease::Linear).SetOwner(this);
    _mergeTween = tween::Delay(
                      0.11f, [this, merge] { CompleteMerge(merge); }, this)
                      .SetOwner(this);
    return true;
}

void LetterSpawner::CompleteMerge(const std::shared_ptr<MergeState>& merge) {
    JellyLetter* first = merge->firstJellyLetter.Get();
    JellyLetter* second = merge->secondJellyLetter.Get();
    if (!first || !second || first->IsDestroying() || second->IsDestroying()) {
        // One of the pair went meanwhile (destroyed while it was pulled in): the one left here gets
        // its size and its permission back, or it would lie shrunk beside an equal letter for ever.
        if (first && !first->IsDestroying()) first->ReturnFromMerge(merge->firstScale);
        if (second && !second->IsDestroying()) second->ReturnFromMerge(merge->secondScale);
        return;
    }

    const glm::quat rotation = first->transform().rotation();
    std::erase(_spawnedLetters, merge->firstJellyLetter);
    std::erase(_spawnedLetters, merge->secondJellyLetter);
    first->KillTweens();
    second->KillTweens();
    first->DestroyLetter();
    second->DestroyLetter();

    JellyLetter* letter = SpawnJellyLetter(merge->mergedLevel, merge->movePoint, rotation, false);
    const char16_t character = Alphabet::CharacterOf(merge->mergedLevel);
    Transform& t = letter->transform();
    const auto mesh = letter->SharedMesh();
    const auto material = letter->SkinnedMaterial();
    const glm::vec3 scale = t.localScale();
    const glm::quat letterRotation = t.rotation();
    merge->movePoint = t.position();

    PopIn(t);

    GameObject& burst = Instantiate(*_mergeParticle, merge->movePoint, glm::quat(1, 0, 0, 0));
    burst.AddComponent<ParticleDeleter>();

    _levelGoalText->CheckOpened(character, mesh, material, merge->movePoint, letterRotation, scale, _letterTrail.Get(),
                                false);

    if (_bounceSpawnedLetter) {
        letter->DisactivateSquish();
        // The hop is tuned for a gravity of 20; a stronger world pulls harder and gets a harder push.
        const float k = std::abs(letter_parts::Gravity().y) / 20.0f / 1.5f;
        const float push = 600.0f * _bounceForce * k;
        letter_parts::AddForce(letter->gameObject(), {0.0f, push, 0.1f * push});
        const float r1 = Random::Range(-1.0f, 1.0f);
        const float r2 = Random::Range(-1.0f, 1.0f);
        const float r3 = Random::Range(-1.0f, 1.0f);
        letter_parts::SetAngularVelocity(letter->gameObject(), {r1, r2, 10.0f * k * r3});
        letter->Bounce();
    }

    GameObject* trigger = scene().CreateGameObject("MergeCollider");
    trigger->transform().SetPosition(merge->movePoint);
    trigger->AddComponent<MergeCollider>();
}

void LetterSpawner::PopIn(Transform& t) {
    const glm::vec3 full = t.localScale();
    t.SetLocalScale(full * kPopFrom);
    // One tween over the whole curve, so stopping it early can leave the letter at its own size.
    Ref<Transform> target(&t);
    _popMergedLetterTween = tween::Float([] { return 0.0f; },
                                         [target, full](float progress) {
                                             if (Transform* tr = target.Get())
                                                 tr->SetLocalScale(full * PopScale(progress));
                                         },
                                         1.0f, kPopDuration, &t)
                                .SetEase(tween::Ease::Linear)
                                .SetOwner(this);
}

}  // namespace jw::game
