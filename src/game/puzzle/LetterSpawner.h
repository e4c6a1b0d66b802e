#pragma once
// The heart of a level's play: makes the level's letters from the grade-indexed templates, hands
// them one at a time to the player's hand (the mechanic's mover), counts the moves and raises the loss when no letter is left to
// bring. It owns every letter made or adopted for the current level and carries the merge of two.
// One spawner per mechanic scene; each level re-initialises it.

#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/AssetRef.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/render/Shader.h"
#include "engine/tween/Tween.h"
#include "game/puzzle/JellyLetter.h"

namespace jw::render {
class Material;
}

namespace jw::game {

class AlphabetPanel;
class LetterHand;
class LetterTether;
class LevelGoalText;
class LevelOutcomeListener;
class SpawnPoint;

class LetterSpawner final : public Component {
    JW_COMPONENT(LetterSpawner)

public:
    // The level's texts come as UTF-16 code units, one per character, after the level's clean-up.
    using CharArray = std::u16string;

    void Init(const CharArray& spawnSequence, int moveCount, game::LevelGoalText* levelGoalText);
    void SpawnAimLetter();
    // −1 means _spawnDelay.
    void MoveAimLetter(float delay);
    void SubtractCount();
    // More moves for the level in play (bought after a loss): the count grows and, when no letter
    // is waiting, the next one of the sequence is made and brought to the aiming point.
    void AddMoves(int count);
    // Throws std::out_of_range, creating nothing, when the grade has no template.
    JellyLetter* SpawnJellyLetter(int jellyGrade, const glm::vec3& position, const glm::quat& rotation, bool isMerged);
    // True when the merge starts; false when either letter may not merge now (it is merging
    // already) or no template exists for the new grade.
    bool MergeLetters(int mergedLevel, JellyLetter* firstJellyLetter, JellyLetter* secondJellyLetter,
                      const glm::vec3& velocity);
    void DiactivateMove();
    void ClearLetters();
    // Adopts the letters placed in the level beforehand; a level already gone adopts nothing.
    void CheckSceneLetters(Component* currentLevel);
    void UseOptimization(bool state) { _useOptimization = state; }

    // Whether a template exists for that grade (a merge into it may begin).
    bool HasTemplate(int jellyGrade) const;
    // The grade whose template's skinned mesh is this very mesh object; 0 when none is.
    int GradeOfMesh(const MeshData* mesh) const;

    const std::vector<Ref<JellyLetter>>& Letters() const { return _jellyLetters; }
    LetterTether* Tether() const;
    game::LevelGoalText* LevelGoalText() const;
    GameObject* LetterTrail() const { return _letterTrail.Get(); }
    std::vector<Ref<JellyLetter>>& SpawnedLetter() { return _spawnedLetters; }
    float JellyEffectDuration() const { return _jellyEffectDuartion; }
    bool FreezeRotation() const { return _freezeRotation; }

    // What the tests and the level flow read back.
    int MoveCount() const { return _moveCount; }
    int CurrentSequenceID() const { return _currentSequenceID; }
    // Merges begun since the scene loaded.
    int MergeCount() const { return _mergeCount; }
    JellyLetter* CurrentJellyLetter() const { return _currentJellyLetter.Get(); }
    bool BounceSpawnedLetter() const { return _bounceSpawnedLetter; }
    Component* SquishSolver() const { return _squishSolver.Get(); }

    void OnEnable() override;
    void OnDisable() override;
    void Reflect(FieldVisitor& v) override {
        v.Field("_spawnDelay", _spawnDelay);
        v.Field("_jellyEffectDuartion", _jellyEffectDuartion);
        v.Field("_freezeRotation", _freezeRotation);
        v.Field("_bounceForce", _bounceForce);
        v.Field("_letterTrail", _letterTrail);
        v.Field("_mergeParticle", _mergeParticle);
        v.Field("_jellyLetters", _jellyLetters);
        v.Field("_shader", _shader);
    }

private:
    struct MergeState;
    void BringAimLetter();
    void ArriveAimLetter(JellyLetter* letter);
    void CompleteMerge(const std::shared_ptr<MergeState>& merge);
    // Grows the merged letter in from smaller than its size, past it and back.
    void PopIn(Transform& t);
    void ShowMoveCount();
    AlphabetPanel* FindAlphabetPanel() const;

    float _spawnDelay = 1.0f;
    float _jellyEffectDuartion = 3.0f;
    bool _freezeRotation = true;
    float _bounceForce = 1.0f;
    Ref<GameObject> _letterTrail;
    Ref<GameObject> _mergeParticle;
    std::vector<Ref<JellyLetter>> _jellyLetters;
    AssetRef<render::Shader> _shader;
    Ref<LevelOutcomeListener> _levelOutcome;
    Ref<AlphabetPanel> _alphabetPanel;
    Ref<LetterTether> _tether;
    Ref<Component> _squishSolver;
    Ref<game::LevelGoalText> _levelGoalText;
    Ref<Component> _moveCountText;
    Ref<LetterHand> _letterHand;
    Ref<SpawnPoint> _spawnPoint;
    Ref<JellyLetter> _currentJellyLetter;
    std::vector<Ref<JellyLetter>> _spawnedLetters;
    CharArray _spawnSequence;
    int _moveCount = 0;
    int _currentSequenceID = 0;
    int _mergeCount = 0;
    tween::TweenHandle _activateLetterTween;
    tween::TweenHandle _moveTween;
    tween::TweenHandle _rotateTween;
    tween::TweenHandle _moveFirstLetterTween;
    tween::TweenHandle _moveSecondLetterTween;
    tween::TweenHandle _scaleFirstLetterTween;
    tween::TweenHandle _scaleSecondLetterTween;
    tween::TweenHandle _mergeTween;
    tween::TweenHandle _popMergedLetterTween;
    bool _useOptimization = false;
    bool _bounceSpawnedLetter = false;
    bool _showCurrentLetter = false;
};

}  // namespace jw::game
