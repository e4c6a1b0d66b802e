#include "game/levels/LevelManager.h"

#include <fmt/format.h>
#include <spdlog/spdlog.h>

#include "engine/core/GameObject.h"
#include "engine/core/ObjectApi.h"
#include "engine/core/Scene.h"
#include "engine/storage/Prefs.h"
#include "game/core/LetterSpawner.h"
#include "game/levels/Level.h"
#include "game/levels/LevelCheck.h"
#include "game/levels/LevelGoalText.h"
#include "game/levels/ScreenSwithcer.h"
#include "game/levels/SimplePhrase.h"
#include "game/levels/TextLabel.h"
#include "game/mechanics/LetterMover.h"

namespace jw::game {

namespace {

std::string Key(const char* prefix, int mechanics) { return prefix + std::to_string(mechanics); }

}  // namespace

// The spawner and the switcher look up their own collaborators when enabled, so the scene must
// enable them before this: the first level is created right here.
void LevelManager::OnEnable() {
    if (const int mechanics = LetterMover::MechanicsNumberOf(scene()); mechanics != 0) _currentMechanicsID = mechanics;
    _letterSpawner = scene().FindObjectOfType<LetterSpawner>();
    _screenSwithcer = scene().FindObjectOfType<ScreenSwithcer>();
    _currentLevel = scene().FindObjectOfType<Level>();
    RefuseBadLevels();
    LoadData();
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
// playable: the list keeps only the templates that pass, in their order.
void LevelManager::RefuseBadLevels() {
    const LetterSpawner* spawner = _letterSpawner.Get();
    std::vector<Ref<Level>> playable;
    for (std::size_t i = 0; i < _levels.size(); ++i) {
        const Level* level = _levels[i].Get();
        if (!level) {
            spdlog::error("{}: field '_levels[{}]': expected a level template, got nothing", gameObject().Path(), i);
            continue;
        }
        const std::vector<std::string> problems = LevelCheck::Problems(*level, spawner);
        for (const std::string& p : problems) spdlog::error("level refused: {}", p);
        if (problems.empty()) playable.push_back(_levels[i]);
    }
    _levels = std::move(playable);
    if (Level* testing = _currentLevel.Get()) {
        const std::vector<std::string> problems = LevelCheck::Problems(*testing, spawner);
        for (const std::string& p : problems) spdlog::error("level refused: {}", p);
    }
}

void LevelManager::LoadData() {
    const auto& prefs = storage::Prefs::Instance();
    _currentLevelID = prefs.GetInt(Key(LEVEL_ID, _currentMechanicsID), 0);
    _globalLevelID = prefs.GetInt(Key(GLOBAL_LEVEL_ID, _currentMechanicsID), 1);
    RenderCurrentLevel();
}

void LevelManager::SaveData() {
    auto& prefs = storage::Prefs::Instance();
    prefs.SetInt(Key(LEVEL_ID, _currentMechanicsID), _currentLevelID);
    prefs.SetInt(Key(GLOBAL_LEVEL_ID, _currentMechanicsID), _globalLevelID);
}

void LevelManager::RenderCurrentLevel() {
    Component& label = *Ref<Component>(TextLabel::On(*_levelTitle));
    TextLabel::SetText(label, fmt::format("LEVEL {0}", _globalLevelID));
}

void LevelManager::StartLevel(GameObject& clone) {
    _currentLevel = clone.GetComponent<Level>();
    _currentLevel->Init(*_letterSpawner);
    _screenSwithcer->ShowStartScreen();
}

void LevelManager::LoadLevel(int id) {
    if (_levels.empty()) throw std::runtime_error("no playable level in '" + gameObject().Path() + "._levels'");
    // A stored index that a shorter list no longer covers starts the list again rather than leaving
    // the game with no level to play; the index is kept as it was until the next win saves.
    if (id < 0 || static_cast<std::size_t>(id) >= _levels.size()) {
        spdlog::warn("stored level index {} is outside the {} levels of '{}'; playing index 0", id, _levels.size(),
                     gameObject().Path());
        id = 0;
        _currentLevelID = 0;
    }
    StartLevel(Instantiate(_levels[static_cast<std::size_t>(id)]->gameObject()));
}

void LevelManager::LoadTestingLevel() {
    GameObject& clone = Instantiate(_currentTestingLevel->gameObject());
    clone.SetActive(true);
    StartLevel(clone);
}

int LevelManager::GetNextLevelID() {
    ++_currentLevelID;
    if (_currentLevelID > static_cast<int>(_levels.size()) - 1) _currentLevelID = 0;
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

void LevelManager::Reflect(FieldVisitor& v) {
    v.Field("_levelTitle", _levelTitle);
    v.Field("_winScreenPhrases", _winScreenPhrases);
    v.Field("_levels", _levels);
}

Level* LevelManager::CurrentLevel() const { return _currentLevel.Get(); }

bool LevelManager::IsTestingMode() const { return static_cast<bool>(_currentTestingLevel); }

}  // namespace jw::game
