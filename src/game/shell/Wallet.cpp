/*
 * Moves a coin count between Prefs, memory and a Balance label. Enabling loads the stored count,
 * and each change redraws the label; adding also stores the result at once. Both changes check
 * their argument first, so a refused one leaves count, label and stored value as they were.
 */
#include "game/shell/Wallet.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <stdexcept>

#include "engine/storage/Prefs.h"
#include "game/shell/Balance.h"

namespace jw::game {

void Wallet::ListMethods(ui::MethodList& m) {
    m.Add("AddReward", this, &Wallet::AddReward);
    m.Add("AddCoins", this, &Wallet::AddCoins);
    m.AddInt("SubtractCoins", [this](int count) { SubtractCoins(count); });
}

// Every enabling reloads, so an unsaved subtraction is forgotten here.
void Wallet::OnEnable() { LoadData(); }

void Wallet::OnApplicationQuit() { SaveData(); }

void Wallet::LoadData() {
    _coinCount = storage::Prefs::Instance().GetInt(COINS_COUNT, 0);
    _balanceUI->RenderCoinsCount(_coinCount);
}

void Wallet::SaveData() { storage::Prefs::Instance().SetInt(COINS_COUNT, _coinCount); }

void Wallet::AddReward() { AddCoins(_rewardValue); }

void Wallet::ChechDataCorrection(int count) const {
    if (count < 0) throw std::invalid_argument(kIncorrectCount);
}

void Wallet::AddCoins(int count) {
    ChechDataCorrection(count);
    // Summed in 64 bits, since two large ints would overflow an int: 2147483600 + 100 gives
    // 2147483700, which the next line cuts to 2147483647.
    const std::int64_t sum = std::int64_t{_coinCount} + count;
    _coinCount = static_cast<int>(std::min<std::int64_t>(sum, std::numeric_limits<int>::max()));
    _balanceUI->RenderCoinsCount(_coinCount);
    SaveData();
}

bool Wallet::SubtractCoins(int count) {
    ChechDataCorrection(count);
    // Widened, so a stored count edited far below zero cannot wrap round into plenty.
    if (std::int64_t{_coinCount} - count < 0) return false;
    _coinCount -= count;
    _balanceUI->RenderCoinsCount(_coinCount);
    return true;
}

}  // namespace jw::game
