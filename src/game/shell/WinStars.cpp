/*
 * Works out the stars from the spawner's move count each time the object is enabled, then colours
 * the images and starts the counters. The display runs on every such enabling; the record and the
 * payment sit behind the _paidFor check, so showing the same level again only redraws.
 */
#include "game/shell/WinStars.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "game/levels/Level.h"
#include "game/levels/LevelManager.h"
#include "game/levels/LevelStars.h"
#include "game/levels/StarProgress.h"
#include "game/puzzle/LetterHand.h"
#include "game/puzzle/LetterSpawner.h"
#include "game/shell/Balance.h"
#include "game/shell/CountUp.h"
#include "game/shell/Wallet.h"

namespace jw::game {

void WinStars::OnEnable() {
    LevelManager* manager = scene().FindObjectOfType<LevelManager>();
    const LetterSpawner* spawner = scene().FindObjectOfType<LetterSpawner>();
    Level* level = manager ? manager->CurrentLevel() : nullptr;
    // Without a level or a spawner nothing is drawn or paid, and _paidFor stays as it was, so a
    // later enabling can still pay.
    if (!level || !spawner) return;
    _shown = LevelStars::StarsFor(level->GetComponent<LevelStars>(), spawner->MoveCount());
    for (std::size_t i = 0; i < _stars.size(); ++i)
        if (ui::Image* star = _stars[i].Get()) star->SetColor(static_cast<int>(i) < _shown ? _litColor : _dimColor);
    const int coins = _shown * _coinsPerStar;
    if (ui::Text* label = _coins.Get()) CountUp(*label, 0, coins, _countSeconds, "+");
    if (ui::Text* label = _movesLeft.Get()) CountUp(*label, 0, spawner->MoveCount(), _countSeconds);
    if (_paidFor == level->Id()) return;
    _paidFor = level->Id();
    // A level placed in the scene for testing has no place in the list to keep a record for.
    if (!manager->IsTestingMode())
        StarProgress::Record(LetterHand::MechanicOf(scene()), manager->PlayedLevelID(), _shown);
    if (Wallet* wallet = scene().FindObjectOfType<Wallet>()) wallet->AddCoins(coins);
}

}  // namespace jw::game
