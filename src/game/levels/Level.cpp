/*
 * Wires a freshly created level into the scene: Init passes the optimization flag, spawn sequence,
 * move count and goal word to the objects that use them, then schedules the adoption of letters
 * already placed in the level. Start separately picks the music.
 */
#include "game/levels/Level.h"

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/tween/Tween.h"
#include "game/feedback/AudioManager.h"
#include "game/levels/LevelSettings.h"
#include "game/puzzle/JellyCollisionHandler.h"
#include "game/puzzle/LetterSpawner.h"
#include "game/puzzle/LevelGoalText.h"

namespace jw::game {

void Level::Init(LetterSpawner& letterSpawner) {
    // The flag goes to the handler and the spawner first, so the very first letter receives it.
    JellyCollisionHandler* handler = scene().FindObjectOfType<JellyCollisionHandler>();
    if (!handler) throw MissingReferenceError("the scene has no active JellyCollisionHandler");
    handler->UseOptimization(_useOptimization);
    letterSpawner.UseOptimization(_useOptimization);

    _levelSettings = GetComponent<LevelSettings>();
    _levelGoalText = gameObject().GetComponentInChildren<LevelGoalText>();
    const LevelSettings& settings = *_levelSettings;
    LevelGoalText& goal = *_levelGoalText;

    letterSpawner.Init(settings.GetSpawnSequence(), settings.MoveCount(), &goal);
    goal.InitWord(settings.GetGoalWord());

    // Not cancelled when the level goes early (a restart inside 0.4 s): the check itself looks.
    Ref<Level> self = this;
    // The lambda holds a Ref instead of a raw this, so Get() can tell that the level is gone;
    // IsDestroying covers one whose destruction has begun.
    tween::Delay(kAdoptionDelay, [self] {
        if (Level* level = self.Get(); level && !level->gameObject().IsDestroying()) level->AdoptSceneLetters();
    }).SetOwner(this);
}

void Level::AdoptSceneLetters() {
    // Looked up afresh, because the spawner reference given to Init is not kept across the delay.
    LetterSpawner* spawner = scene().FindObjectOfType<LetterSpawner>();
    if (!spawner) throw MissingReferenceError("the scene has no active LetterSpawner to adopt the level's letters");
    spawner->CheckSceneLetters(this);
}

void Level::Start() {
    const int n = Random::Range(0, 2);
    AudioManager::instance->SmoothSound("music_" + std::to_string(n));
}

// Has nothing to return until Init has looked the component up.
LevelSettings* Level::Settings() const { return _levelSettings.Get(); }

LevelGoalText* Level::GoalText() const { return _levelGoalText.Get(); }

}  // namespace jw::game
