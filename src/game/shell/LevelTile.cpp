/*
 * Works out a level's standing from the level manager's progress and the stored stars, and paints
 * the tile from it. The standing is computed afresh on each call rather than kept, so a press goes
 * by the progress of that moment, while the colours are those of the last enabling.
 */
#include "game/shell/LevelTile.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "game/levels/LevelManager.h"
#include "game/levels/StarProgress.h"
#include "game/puzzle/LetterHand.h"

namespace jw::game {

namespace {

constexpr glm::vec4 kLit{1.0f, 0.84f, 0.2f, 1.0f};
constexpr glm::vec4 kDim{1.0f, 1.0f, 1.0f, 0.2f};
constexpr glm::vec4 kFinished{0.45f, 0.36f, 0.95f, 1.0f};
constexpr glm::vec4 kCurrent{1.0f, 0.47f, 0.2f, 1.0f};
constexpr glm::vec4 kLocked{1.0f, 1.0f, 1.0f, 0.12f};

}  // namespace

LevelTile::State LevelTile::state() const {
    const LevelManager* manager = scene().FindObjectOfType<LevelManager>();
    // A refused level keeps its slot in the list but can never be played.
    if (!manager || !manager->IsPlayable(_index)) return State::Locked;
    // Tested before Finished, so a current level that already has stars is still marked as
    // current.
    if (_index == manager->CurrentLevelID()) return State::Current;
    // With 25 levels and a shown number of 26, tile 20 is finished even if the current index is 3.
    const int count = static_cast<int>(manager->LevelCount());
    // The shown level number keeps growing past the list's end: beyond it every level was passed.
    const bool passed = _index < manager->CurrentLevelID() || manager->GlobalLevelID() > count;
    const bool won = StarProgress::Best(LetterHand::MechanicOf(scene()), _index) > 0;
    return passed || won ? State::Finished : State::Locked;
}

void LevelTile::OnEnable() {
    const State s = state();
    const int best = StarProgress::Best(LetterHand::MechanicOf(scene()), _index);
    if (ui::Text* number = _number.Get()) number->SetText(std::to_string(_index + 1));
    // With a best of 2, images 0 and 1 are lit and later ones dimmed.
    for (std::size_t i = 0; i < _stars.size(); ++i)
        if (ui::Image* star = _stars[i].Get()) star->SetColor(static_cast<int>(i) < best ? kLit : kDim);
    if (ui::Image* background = _background.Get())
        background->SetColor(s == State::Current ? kCurrent : s == State::Finished ? kFinished : kLocked);
}

bool LevelTile::Play() {
    // A locked tile leaves the list open.
    if (state() == State::Locked) return false;
    LevelManager* manager = scene().FindObjectOfType<LevelManager>();
    if (!manager) return false;
    if (GameObject* list = _list.Get()) list->SetActive(false);
    return manager->ReplayLevel(_index);
}

}  // namespace jw::game
