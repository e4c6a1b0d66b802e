#include "game/levels/LevelManager.h"

#include <algorithm>
#include <utility>

#include <fmt/format.h>
#include <spdlog/spdlog.h>

#include "engine/core/GameObject.h"
#include "engine/core/ObjectApi.h"
#include "engine/core/Scene.h"
#include "engine/storage/Prefs.h"
#include "game/levels/Level.h"
#include "game/levels/LevelCheck.h"
#include "game/levels/ScreenSwithcer.h"
#include "game/levels/SimplePhrase.h"
#include "game/levels/StartScreen.h"
#include "game/puzzle/LetterHand.h"
#include "game/puzzle/LetterSpawner.h"
#include "game/puzzle/LevelGoalText.h"
#include "game/puzzle/TextLabel.h"

namespace jw::game {

std::string LevelManager::LevelKey(Mechanic mechanic) { return LEVEL_ID + std::to_string(StoredNumber(mechanic)); }

std::string LevelManager::GlobalLevelKey(Mechanic mechanic) {
    return GLOBAL_LEVEL_ID + std::to_string(StoredNumber(mechanic));
}

// The spawner and the switcher look up their own collaborators when enabled, so the scene must
// enable them before this: the first level is created right here.
void LevelManager::OnEnable() {
    if (const Mechanic mechanic = LetterHand::MechanicOf(scene()); mechanic != Mechanic::None)
        _currentMechanicsID = mechanic;
    _letterSpawner = scene().FindObjectOfType<LetterSpawner>();
    _screenSwithcer = scene().FindObjectOfType<ScreenSwithcer>();
    _currentLevel = scene().FindObjectOfType<Level>();
    RefuseBadLevels();
    LoadData();
    if (_currentLevel && !TestingLevelPasses()) {
        // A refused level placed in the scene is not played: it stays switched off and the
        // scene plays its level list instead.
        spdlog::error("{}: the level placed in the scene is refused; playing the level list", gameObject().Path());
        _currentLevel->gameObject().SetActive(false);
        _currentLevel = nullptr;
    }
    if (_currentLevel) {
        // Testing mode: the level placed in the scene is the template of every play.
        _currentTestingLevel = _currentLevel;
        _currentTestingLevel->gameObject().SetActive(false);
        LoadTestingLevel();
    } else {
        LoadLevel(_currentLevelID);
    }
}

void LevelManager::ListMethods(ui::MethodList& m) {
    m.Add("NextLevel", this, &LevelManager::NextLevel);
    m.Add("RestartLevel", this, &LevelManager::RestartLevel);
    m.Add("DeliteCurrentLevel", this, &LevelManager::DeliteCurrentLevel);
    m.AddInt("ReplayLevel", [this](int index) { ReplayLevel(index); });
}

// A bad template is refused here, right after its file was read with the scene, and the others stay
// playable. Its slot stays in the list, so every stored index still names the level it named.
void LevelManager::RefuseBadLevels() {
    const LetterSpawner* spawner = _letterSpawner.Get();
    _playable.assign(_levels.size(), false);
    for (std::size_t i = 0; i < _levels.size(); ++i) {
        const Level* level = _levels[i].Get();
        if (!level) {
            spdlog::error("{}: field '_levels[{}]': expected a level template, got nothing", gameObject().Path(), i);
            continue;
        }
        const std::vector<std::string> problems = LevelCheck::Problems(*level, spawner);
        for (const std::string& p : problems) spdlog::error("level refused: {}", p);
        _playable[i] = problems.empty();
    }
}

bool LevelManager::TestingLevelPasses() const {
    const std::vector<std::string> problems = LevelCheck::Problems(*_currentLevel, _letterSpawner.Get());
    for (const std::string& p : problems) spdlog::error("level refused: {}", p);
    return problems.empty();
}

std::size_t LevelManager::PlayableLevelCount() const {
    return static_cast<std::size_t>(std::count(_playable.begin(), _playable.end(), true));
}

void LevelManager::LoadData() {
    const auto& prefs = storage::Prefs::Instance();
    _currentLevelID = prefs.GetInt(LevelKey(_currentMechanicsID), 0);
    _globalLevelID = prefs.GetInt(GlobalLevelKey(_currentMechanicsID), 1);
    if (const std::optional<int> k = std::exchange(s_startAt, std::nullopt)) {
        if (*k >= 0 && *k < static_cast<int>(_levels.size())) {
            _currentLevelID = *k;
            _globalLevelID = *k + 1;
        } else {
            spdlog::warn("--level {}: this mechanic has levels 0 to {}; starting at the saved level", *k,
                         _levels.size() - 1);
        }
    }
    RenderCurrentLevel();
}

void LevelManager::SaveData() {
    auto& prefs = storage::Prefs::Instance();
    const storage::Prefs::Batch together(prefs);  // the index and its shown number never part on disk
    prefs.SetInt(LevelKey(_currentMechanicsID), _currentLevelID);
    prefs.SetInt(GlobalLevelKey(_currentMechanicsID), _globalLevelID);
}

void LevelManager::RenderCurrentLevel() {
    Component& label = *Ref<Component>(TextLabel::On(*_levelTitle));
    TextLabel::SetText(label, fmt::format("LEVEL {0}", _globalLevelID));
}

void LevelManager::StartLevel(GameObject& clone) {
    // Hidden as well as destroyed, so that nothing looking for the goal word finds the old one.
    if (GameObject* word = std::exchange(_finishedWord, Ref<GameObject>()).Get()) {
        word->SetActive(false);
        Destroy(word);
    }
    _currentLevel = clone.GetComponent<Level>();
    _currentLevel->Init(*_letterSpawner);
    if (auto* start = scene().FindObjectOfType<StartScreen>(true)) start->NameTheMergeOf(*_currentLevel);
    _screenSwithcer->ShowStartScreen();
}

void LevelManager::LoadLevel(int id) {
    if (PlayableLevelCount() == 0)
        throw std::runtime_error("no playable level in '" + gameObject().Path() + "._levels'");
    // A stored index that a shorter list no longer covers starts the list again rather than leaving
    // the game with no level to play; the index is kept as it was until the next win saves.
    if (id < 0 || static_cast<std::size_t>(id) >= _levels.size()) {
        spdlog::warn("stored level index {} is outside the {} levels of '{}'; playing index 0", id, _levels.size(),
                     gameObject().Path());
        id = 0;
    }
    // A stored index naming a refused slot plays the next playable one; the index becomes the slot
    // played, so the next win moves on from there. A replay moves only its own index, never the
    // progress.
    id = PlayableFrom(id);
    (_replayIndex >= 0 ? _replayIndex : _currentLevelID) = id;
    StartLevel(Instantiate(_levels[static_cast<std::size_t>(id)]->gameObject()));
}

// The first playable slot at or after `id`, wrapping like the list; there is one (LoadLevel checks).
int LevelManager::PlayableFrom(int id) const {
    const int count = static_cast<int>(_levels.size());
    for (int step = 0; step < count; ++step, id = (id + 1) % count)
        if (_playable[static_cast<std::size_t>(id)]) return id;
    throw std::logic_error("no playable level in '" + gameObject().Path() + "._levels'");
}

void LevelManager::LoadTestingLevel() {
    GameObject& clone = Instantiate(_currentTestingLevel->gameObject());
    clone.SetActive(true);
    StartLevel(clone);
}

int LevelManager::GetNextLevelID() {
    ++_currentLevelID;
    if (_currentLevelID > static_cast<int>(_levels.size()) - 1) _currentLevelID = 0;
    // The index saved is the slot that will be played: refused slots are passed over.
    if (PlayableLevelCount() > 0) _currentLevelID = PlayableFrom(_currentLevelID);
    ++_globalLevelID;
    RenderCurrentLevel();
    SaveData();
    return _currentLevelID;
}

void LevelManager::NextLevel() {
    // The finished level is already gone: the clean-up timer (2.5 s) runs before the continue
    // button appears (3 s).
    SimplePhrase& phrase = *Ref<SimplePhrase>(scene().FindObjectOfType<SimplePhrase>(true));
    phrase.SaveData();
    if (_currentTestingLevel) {
        LoadTestingLevel();
    } else if (_replayIndex >= 0) {
        // A replay's win goes back to where the progress stands, which it never moved.
        _replayIndex = -1;
        RenderCurrentLevel();
        LoadLevel(_currentLevelID);
    } else {
        LoadLevel(GetNextLevelID());
    }
}

bool LevelManager::ReplayLevel(int index) {
    if (_currentTestingLevel || index < 0 || static_cast<std::size_t>(index) >= _levels.size()) return false;
    if (LevelGoalText* goal = scene().FindObjectOfType<LevelGoalText>()) goal->ClearEffectLetters();
    DeliteCurrentLevel();
    _replayIndex = index == _currentLevelID ? -1 : index;
    if (_replayIndex < 0) {
        RenderCurrentLevel();
    } else {
        Component& label = *Ref<Component>(TextLabel::On(*_levelTitle));
        TextLabel::SetText(label, fmt::format("LEVEL {0}", index + 1));
    }
    LoadLevel(PlayedLevelID());
    return true;
}

void LevelManager::RestartLevel() {
    if (LevelGoalText* goal = scene().FindObjectOfType<LevelGoalText>()) goal->ClearEffectLetters();
    DeliteCurrentLevel();
    if (_currentTestingLevel) {
        LoadTestingLevel();
    } else {
        LoadLevel(PlayedLevelID());
    }
}

void LevelManager::DeliteCurrentLevel() {
    _letterSpawner->ClearLetters();
    if (Level* level = _currentLevel.Get()) Destroy(&level->gameObject());
}

void LevelManager::KeepFinishedWord() {
    Level* level = _currentLevel.Get();
    LevelGoalText* goal = level ? level->GoalText() : nullptr;
    if (!goal) return;
    goal->transform().SetParent(nullptr, true);
    _finishedWord = &goal->gameObject();
}

void LevelManager::Reflect(FieldVisitor& v) {
    v.Field("_levelTitle", _levelTitle);
    v.Field("_winScreenPhrases", _winScreenPhrases);
    v.Field("_levels", _levels);
}

Level* LevelManager::CurrentLevel() const { return _currentLevel.Get(); }

bool LevelManager::IsTestingMode() const { return static_cast<bool>(_currentTestingLevel); }

}  // namespace jw::game
