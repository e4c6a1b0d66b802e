#pragma once
// The lose screen's offer: a few more moves for coins, going on with the level as it was. Buy
// takes the price from the wallet (Wallet.SubtractCoins, then stores the new count at once, so the
// spend cannot be undone by leaving), adds the moves to the spawner and resumes play. Without
// the coins, or once the level is gone, nothing changes and the label says why.

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/MethodList.h"
#include "engine/ui/Text.h"

namespace jw::game {

class ExtraMoves final : public Component, public ui::INamedMethods {
    JW_COMPONENT(ExtraMoves)

public:
    // True when the moves were bought and play goes on.
    bool Buy();

    void OnEnable() override;
    void Reflect(FieldVisitor& v) override {
        v.Field("_moves", _moves);
        v.Field("_price", _price);
        v.Field("_label", _label);
    }
    void ListMethods(ui::MethodList& m) override { m.Add("Buy", this, &ExtraMoves::BuyFromButton); }

    int price() const { return _price; }
    int moves() const { return _moves; }

private:
    void BuyFromButton() { Buy(); }
    void Say(const std::string& text);

    int _moves = 3;
    int _price = 100;
    Ref<ui::Text> _label;
};

}  // namespace jw::game
