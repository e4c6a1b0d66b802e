#pragma once
// The root of a level template: hands the level's settings to the letter spawner and the goal word
// when the level manager has cloned it, and lets the spawner adopt the letters placed in the level
// once the clone has settled.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace jw::game {

class LetterSpawner;
class LevelGoalText;
class LevelSettings;

class Level final : public Component {
    JW_COMPONENT(Level)
public:
    // How long after Init the spawner adopts the level's own letters.
    static constexpr float kAdoptionDelay = 0.4f;

    void Init(LetterSpawner& letterSpawner);

    LevelSettings* Settings() const;
    LevelGoalText* GoalText() const;

    void Start() override;
    void Reflect(FieldVisitor& v) override { v.Field("_useOptimization", _useOptimization); }

private:
    void AdoptSceneLetters();

    bool _useOptimization = true;
    Ref<LevelSettings> _levelSettings;
    Ref<LevelGoalText> _levelGoalText;
};

}  // namespace jw::game
