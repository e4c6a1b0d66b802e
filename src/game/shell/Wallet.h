#pragma once
// The player's coins: kept in memory, stored under "CoinsCount", shown through a Balance label. Its
// operations are entry points for scene events (a reward on a win, a purchase).

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/MethodList.h"

namespace jw::game {

class Balance;

class Wallet final : public Component, public ui::INamedMethods {
    JW_COMPONENT(Wallet)

public:
    static constexpr const char* COINS_COUNT = "CoinsCount";
    static constexpr const char* kIncorrectCount = "Incorrect operation count";

    void LoadData();
    void SaveData();
    void AddReward();
    // A negative count throws std::invalid_argument("Incorrect operation count") and changes nothing.
    // The sum stops at the largest count the wallet can hold instead of wrapping round to a debt.
    void AddCoins(int count);
    // Memory and label only: the result is stored at the next AddCoins or at quit.
    bool SubtractCoins(int count);

    int coinCount() const { return _coinCount; }

    void OnEnable() override;
    void OnApplicationQuit() override;
    void Reflect(FieldVisitor& v) override { v.Field("_balanceUI", _balanceUI); }
    void ListMethods(ui::MethodList& m) override;

private:
    void ChechDataCorrection(int count) const;

    Ref<Balance> _balanceUI;
    const int _rewardValue = 100;
    int _coinCount = 0;
};

}  // namespace jw::game
