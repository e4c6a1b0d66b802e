/*
 * Keeps one letter waiting at the parking point while another is in the player's hand.
 * SpawnAimLetter makes the waiting letter, MoveAimLetter delays its trip, BringAimLetter sends it
 * to the aiming point and gives it to the LetterHand, and ArriveAimLetter makes the next one, so
 * arrivals refill the parking point while moves last. _currentJellyLetter links these steps: when
 * MoveAimLetter finds it empty, the level is lost. OnEnable finds the scene objects and Init the
 * solver, so both must run before letters are made or adopted.
 */
#include "game/puzzle/LetterSpawner.h"

#include <stdexcept>

#include <fmt/format.h>

#include "engine/core/GameObject.h"
#include "engine/core/ObjectApi.h"
#include "engine/core/Scene.h"
#include "engine/render/Material.h"
#include "game/feedback/AudioManager.h"
#include "game/feedback/PlayHaptic.h"
#include "game/feedback/ShakeIt.h"
#include "game/puzzle/Alphabet.h"
#include "game/puzzle/AlphabetPanel.h"
#include "game/puzzle/JellyLetter.h"
#include "game/puzzle/LetterHand.h"
#include "game/puzzle/LetterParts.h"
#include "game/puzzle/LetterTether.h"
#include "game/puzzle/LevelGoalText.h"
#include "game/puzzle/LevelOutcomeListener.h"
#include "game/puzzle/SpawnPoint.h"
#include "game/puzzle/obstacles/IceCube.h"

namespace jw::game {

void LetterSpawner::OnEnable() {
    _levelOutcome = scene().FindObjectOfType<LevelOutcomeListener>();
    _alphabetPanel = FindAlphabetPanel();
    _alphabetPanel->Init();
    // Picks which letter the panel marks: the one setting off for the hand when true, the one just
    // parked when false.
    _showCurrentLetter = _alphabetPanel->ShowThrowingLetter();
    _spawnPoint = gameObject().GetComponentInChildren<SpawnPoint>();
    _letterHand = GetComponent<LetterHand>();
    _moveCountText = letter_parts::FindTextLabel(gameObject());
    _tether = scene().FindObjectOfType<LetterTether>();
}

void LetterSpawner::OnDisable() {
    _activateLetterTween.Kill();
    _moveTween.Kill();
    _rotateTween.Kill();
    _moveFirstLetterTween.Kill();
    _moveSecondLetterTween.Kill();
    _scaleFirstLetterTween.Kill();
    _scaleSecondLetterTween.Kill();
    _mergeTween.Kill();
    _popMergedLetterTween.Kill(true);
}

AlphabetPanel* LetterSpawner::FindAlphabetPanel() const { return scene().FindObjectOfType<AlphabetPanel>(true); }

LetterTether* LetterSpawner::Tether() const { return _tether.Get(); }

game::LevelGoalText* LetterSpawner::LevelGoalText() const { return _levelGoalText.Get(); }

// ClearLetters also returns _currentSequenceID to 0, so it comes before SpawnAimLetter, which
// reads that index with the sequence and move count set here. _bounceSpawnedLetter can be set last
// because BringAimLetter first reads it after the 0.2 delay.
void LetterSpawner::Init(const CharArray& spawnSequence, int moveCount, game::LevelGoalText* levelGoalText) {
    // The solver's scale is the letters' scale, so templates and solver frame agree on sizes.
    _squishSolver = letter_parts::FindSolver(gameObject());
    Component& solver = *_squishSolver;
    solver.transform().SetLocalScale(_jellyLetters.at(0)->transform().localScale());
    _levelGoalText = levelGoalText;
    ClearLetters();
    _spawnSequence = spawnSequence;
    _moveCount = moveCount;
    SpawnAimLetter();
    MoveAimLetter(0.2f);
    ShowMoveCount();
    _bounceSpawnedLetter = LetterHand::ScenePlays(scene(), Mechanic::Sling) ||
                           LetterHand::ScenePlays(scene(), Mechanic::Launcher) ||
                           LetterHand::ScenePlays(scene(), Mechanic::Tap);
}

void LetterSpawner::SpawnAimLetter() {
    _currentJellyLetter = nullptr;
    if (!_alphabetPanel) {
        _alphabetPanel = FindAlphabetPanel();
        _alphabetPanel->Init();
    }
    // ArriveAimLetter calls this before the arrived letter's move is subtracted, so a further
    // letter needs a count of 2: one move for the letter in hand, one for the new one. At 1,
    // _currentJellyLetter stays empty and the next MoveAimLetter reports the loss.
    if (_moveCount >= 2) {
        if (!_spawnPoint) _spawnPoint = gameObject().GetComponentInChildren<SpawnPoint>();
        const int grade = Alphabet::GradeByScan(_spawnSequence.at(static_cast<std::size_t>(_currentSequenceID)));
        Transform& park = *_spawnPoint->FirstSpawnPoint();
        const glm::vec3 parkAt = park.position();
        // The letter wakes at the parking point's x and y but at the aiming point's depth, and
        // goes to parkAt once set up. With parking at (2, 5, 8) and aiming z 0, it starts at (2,
        // 5, 0).
        const glm::vec3 start{parkAt.x, parkAt.y, _spawnPoint->MovePoint()->position().z};
        JellyLetter* letter = SpawnJellyLetter(grade, start, park.rotation(), false);
        _currentJellyLetter = letter;
        letter->ActivateAimingMode();
        // The waiting letter wears a see-through copy of its own colour.
        const auto own = letter->SkinnedMaterial();
        if (!own)
            throw std::invalid_argument(fmt::format("letter template of grade {} has no skinned mesh material", grade));
        auto seeThrough = std::make_shared<render::Material>(_shader.Shared(), own->color());
        letter->SetMaterial(seeThrough);
        letter->transform().SetPosition(parkAt);
        ++_currentSequenceID;
        // The sequence repeats when the moves outlast it: with 5 characters, index 4 steps to 5
        // and becomes 0.
        if (_currentSequenceID == static_cast<int>(_spawnSequence.size())) _currentSequenceID = 0;
        if (!_showCurrentLetter) _alphabetPanel->ActivateLetter(letter->ID());
    } else if (!_showCurrentLetter) {
        _alphabetPanel->HideLastLetter();
    }
}

// Brings the waiting letter after the delay. A second call before arrival kills the running delay
// and tweens and starts over, so two timers never bring the same letter.
void LetterSpawner::MoveAimLetter(float delay) {
    if (!_currentJellyLetter) {
        _levelOutcome->OnLevelLost();
        return;
    }
    if (delay == -1.0f) delay = _spawnDelay;
    _activateLetterTween.Kill();
    _moveTween.Kill();
    _rotateTween.Kill();
    _activateLetterTween = tween::Delay(
                               delay, [this] { BringAimLetter(); }, this)
                               .SetOwner(this);
}

void LetterSpawner::BringAimLetter() {
    JellyLetter* letter = _currentJellyLetter.Get();
    if (!letter) return;
    Transform& aim = *_spawnPoint->MovePoint();
    // The handler keeps this letter itself, as _currentJellyLetter may point to another by the
    // time the move ends.
    Ref<JellyLetter> moving = letter;
    _moveTween = tween::Move(letter->transform(), aim.position(), 0.1f)
                     .SetEase(tween::Ease::Linear)
                     .SetOwner(this)
                     .OnComplete([this, moving] { ArriveAimLetter(moving.Get()); });
    if (_bounceSpawnedLetter) _rotateTween = tween::Rotate(letter->transform(), aim.rotation(), 0.1f).SetOwner(this);
    _letterHand->SetCurrentLetter(letter);
    if (_showCurrentLetter) {
        if (!_alphabetPanel) _alphabetPanel = FindAlphabetPanel();
        _alphabetPanel->ActivateLetter(letter->ID());
    }
}

void LetterSpawner::ArriveAimLetter(JellyLetter* letter) {
    if (!letter) return;
    if (_tether) _tether->SetMoveObject(&letter->transform());
    letter->SetMaterial(nullptr);
    // From here _currentJellyLetter is the next waiting letter and no longer the one in hand, so
    // this method works on its parameter.
    SpawnAimLetter();
    AudioManager::instance->Play("fast_whoosh", false);
    PlayHaptic::instance->PlayHapticPreset("SoftImpact");
    ShakeIt::instance->ShakeCamera(1.5f, 0.3f);
}

void LetterSpawner::SubtractCount() {
    if (_moveCount <= 0) return;
    --_moveCount;
    ShowMoveCount();
}

void LetterSpawner::AddMoves(int count) {
    if (count <= 0) return;
    // With a letter still waiting, the larger count is enough, since ArriveAimLetter carries on
    // from it. Otherwise the chain has stopped and is started again, from the sequence index where
    // it left off.
    const bool emptyHanded = !_currentJellyLetter;
    _moveCount += count;
    ShowMoveCount();
    if (!emptyHanded) return;
    SpawnAimLetter();
    MoveAimLetter(0.2f);
}

void LetterSpawner::ShowMoveCount() { letter_parts::SetLabelText(*_moveCountText, std::to_string(_moveCount)); }

bool LetterSpawner::HasTemplate(int jellyGrade) const {
    return jellyGrade >= 0 && jellyGrade < static_cast<int>(_jellyLetters.size()) &&
           _jellyLetters[static_cast<std::size_t>(jellyGrade)];
}

// Compares mesh addresses, not shapes, and the first match wins. 0 is also the first template's
// grade, so the result alone does not tell a null or unknown mesh from that template.
int LetterSpawner::GradeOfMesh(const MeshData* mesh) const {
    for (std::size_t g = 0; g < _jellyLetters.size(); ++g) {
        const JellyLetter* t = _jellyLetters[g].Get();
        if (t && mesh && t->SharedMesh().get() == mesh) return static_cast<int>(g);
    }
    return 0;
}

JellyLetter* LetterSpawner::SpawnJellyLetter(int jellyGrade, const glm::vec3& position, const glm::quat& rotation,
                                             bool isMerged) {
    if (!HasTemplate(jellyGrade))
        throw std::out_of_range(
            fmt::format("no letter template for grade {} ({} templates)", jellyGrade, _jellyLetters.size()));
    // Placed before it wakes, so its particles enter the solver where the letter stands.
    GameObject& clone = Instantiate(_jellyLetters[static_cast<std::size_t>(jellyGrade)]->gameObject(), &transform(),
                                    position, rotation);
    clone.transform().SetParent(&_squishSolver->transform(), true);
    JellyLetter* letter = &*Ref<JellyLetter>(clone.GetComponent<JellyLetter>());
    letter->Init(isMerged, jellyGrade, this, _tether.Get(), _useOptimization, _jellyEffectDuartion, _freezeRotation);
    // Listed so that ClearLetters destroys it with the rest of the level.
    _spawnedLetters.emplace_back(letter);
    return letter;
}

void LetterSpawner::DiactivateMove() {
    _activateLetterTween.Kill();
    _moveTween.Kill();
    _rotateTween.Kill();
    if (_currentJellyLetter) _currentJellyLetter->DestroyLetter();
}

void LetterSpawner::ClearLetters() {
    std::vector<Ref<JellyLetter>> old;
    // The list is emptied before the loop, so a change to _spawnedLetters during a Destroy cannot
    // upset the iteration.
    old.swap(_spawnedLetters);
    for (const Ref<JellyLetter>& letter : old)
        if (JellyLetter* l = letter.Get()) Destroy(&l->gameObject());
    _currentSequenceID = 0;
}

// Has to follow Init: it needs the solver and goal text set there, and Init's ClearLetters would
// destroy letters adopted earlier.
void LetterSpawner::CheckSceneLetters(Component* currentLevel) {
    // The level may have been deleted (a restart) before its adoption timer ran.
    if (!currentLevel || currentLevel->IsDestroying() || currentLevel->gameObject().IsDestroying()) return;
    for (JellyLetter* letter : currentLevel->gameObject().GetComponentsInChildren<JellyLetter>()) {
        // Letters held in an IceCube are not adopted and open no goal cells here.
        if (letter->gameObject().GetComponentInParent<IceCube>(true)) continue;
        _spawnedLetters.emplace_back(letter);
        const int grade = GradeOfMesh(letter->SharedMesh().get());
        letter->transform().SetParent(&_squishSolver->transform(), true);
        letter->Init(false, grade, this, _tether.Get(), _useOptimization, _jellyEffectDuartion, _freezeRotation);
        const char16_t character = Alphabet::CharacterOf(grade);
        Transform& t = letter->transform();
        _levelGoalText->CheckOpened(character, letter->SharedMesh(), letter->SkinnedMaterial(), t.position(),
                                    t.rotation(), t.localScale(), _letterTrail.Get(), true);
    }
}

}  // namespace jw::game
