/*
 * Sells extra moves for coins, looking up everything the sale needs before the wallet is asked to
 * pay.
 */
#include "game/shell/ExtraMoves.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "game/levels/LevelManager.h"
#include "game/levels/ScreenSwithcer.h"
#include "game/puzzle/LetterSpawner.h"
#include "game/shell/Balance.h"
#include "game/shell/Wallet.h"

namespace jw::game {

// With the defaults the label reads "+3 MOVES   100"; each enabling also replaces a "NEED 100
// COINS" left by an earlier try.
void ExtraMoves::OnEnable() { Say("+" + std::to_string(_moves) + " MOVES   " + std::to_string(_price)); }

void ExtraMoves::Say(const std::string& text) {
    if (ui::Text* label = _label.Get()) label->SetText(text);
}

bool ExtraMoves::Buy() {
    LevelManager* manager = scene().FindObjectOfType<LevelManager>();
    LetterSpawner* spawner = scene().FindObjectOfType<LetterSpawner>();
    ScreenSwithcer* switcher = scene().FindObjectOfType<ScreenSwithcer>();
    Wallet* wallet = scene().FindObjectOfType<Wallet>();
    if (!manager || !manager->CurrentLevel() || !spawner || !switcher || !wallet) return false;
    // A refusal ends the purchase before anything is saved, added or resumed.
    if (!wallet->SubtractCoins(_price)) {
        Say("NEED " + std::to_string(_price) + " COINS");
        return false;
    }
    wallet->SaveData();
    spawner->AddMoves(_moves);
    switcher->ResumePlay();
    return true;
}

}  // namespace jw::game
