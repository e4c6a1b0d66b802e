#pragma once
// Decides which level of this mechanic is played, creates it from its template, removes it,
// advances to the next one and saves the player's progress per mechanic ("Level ID_" and
// "Global Level ID_" followed by the mechanics number). Also writes the level title and holds the
// win-screen phrases.

#include <optional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/ui/MethodList.h"
#include "game/puzzle/Mechanic.h"

namespace jw::game {

class Level;
class LetterSpawner;
class ScreenSwithcer;

class LevelManager final : public Component, public ui::INamedMethods {
    JW_COMPONENT(LevelManager)
public:
    static constexpr const char* LEVEL_ID = "Level ID_";
    static constexpr const char* GLOBAL_LEVEL_ID = "Global Level ID_";
    // The saved keys of a mechanic's progress: its level index in the list, and the level number
    // the player sees ("Global Level ID_1" for the drop). The menu reads the second.
    static std::string LevelKey(Mechanic mechanic);
    static std::string GlobalLevelKey(Mechanic mechanic);
    // For testing (the game's --level flag): the next manager to load, in whichever mechanic
    // scene opens next, starts at this level index instead of the saved one. Used once.
    static void StartNextAt(int levelIndex) { s_startAt = levelIndex; }

    void NextLevel();
    void RestartLevel();
    // Plays the level at `index` of the list again (the level list's replay) without touching the
    // stored progress: its win leads back to the level the progress points at, its retry replays
    // it. The index of the progress level itself just restarts it. Not in testing mode; false for
    // an index outside the list.
    bool ReplayLevel(int index);
    bool IsReplaying() const { return _replayIndex >= 0; }
    // The index in the list of the level being played: the replayed one, else the progress one.
    int PlayedLevelID() const { return _replayIndex >= 0 ? _replayIndex : _currentLevelID; }
    void DeliteCurrentLevel();
    // After a win: the goal word leaves the level, to stay in view over the win screen while the
    // level and its letters go; the next level's start removes it.
    void KeepFinishedWord();
    int GetPhrasesCount() const { return static_cast<int>(_winScreenPhrases.size()); }
    const std::string& GetPhrases(int phraseID) const {
        return _winScreenPhrases.at(static_cast<std::size_t>(phraseID));
    }

    Level* CurrentLevel() const;
    // The level the manager last created, even once it has been removed.
    ObjectId CurrentLevelId() const { return _currentLevel.Id(); }
    int CurrentLevelID() const { return _currentLevelID; }
    int GlobalLevelID() const { return _globalLevelID; }
    Mechanic CurrentMechanicsID() const { return _currentMechanicsID; }
    bool IsTestingMode() const;
    // The list's slots, refused ones included: a stored index always names the same slot.
    std::size_t LevelCount() const { return _levels.size(); }
    // The slots whose template passed the check at start-up; the others are skipped in play.
    std::size_t PlayableLevelCount() const;
    bool IsPlayable(int index) const {
        return index >= 0 && static_cast<std::size_t>(index) < _playable.size() &&
               _playable[static_cast<std::size_t>(index)];
    }

    void OnEnable() override;
    void Reflect(FieldVisitor& v) override;
    void ListMethods(ui::MethodList& m) override;

private:
    void LoadData();
    void SaveData();
    void RenderCurrentLevel();
    void LoadLevel(int id);
    void LoadTestingLevel();
    int GetNextLevelID();
    int PlayableFrom(int id) const;
    void RefuseBadLevels();
    // The check of the level placed in the scene; a refused one is not played.
    bool TestingLevelPasses() const;
    void StartLevel(GameObject& clone);

    Ref<GameObject> _levelTitle;  // the object of the title label
    std::vector<std::string> _winScreenPhrases;
    static inline std::optional<int> s_startAt;
    std::vector<Ref<Level>> _levels;
    std::vector<bool> _playable;  // per slot of _levels, from the check at start-up
    Ref<LetterSpawner> _letterSpawner;
    Ref<ScreenSwithcer> _screenSwithcer;
    Ref<Level> _currentLevel;
    Ref<GameObject> _finishedWord;
    Ref<Level> _currentTestingLevel;
    int _currentLevelID = 0;
    int _globalLevelID = 1;
    Mechanic _currentMechanicsID = Mechanic::None;
    int _replayIndex = -1;  // the level replayed from the list, or -1
};

}  // namespace jw::game
