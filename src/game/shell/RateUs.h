#pragma once
// The rate-us panel: offered once, a moment after the win of one given level (its shown number),
// with a button to the store's page and one to put it off; a rating, or a second "later", ends
// the offers. Only where the game has a store page to send the player to: on the desktop and in
// the browser there is none, and the panel never shows.

#include <optional>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/tween/Tween.h"
#include "engine/ui/MethodList.h"

namespace jw::game {

class RateUs final : public Component, public ui::INamedMethods {
    JW_COMPONENT(RateUs)

public:
    static constexpr const char* kDoneKey = "RateUs_done";

    // Whether this build has a store to rate in; tests may pretend either way.
    static bool StoreExists();
    static void SetStoreForTesting(std::optional<bool> exists) { s_storeForTesting = exists; }

    void Rate();
    void Later();

    void LateUpdate() override;
    void OnDisable() override { _showTween.Kill(); }
    void Reflect(FieldVisitor& v) override {
        v.Field("_winScreen", _winScreen);
        v.Field("_panel", _panel);
        v.Field("_level", _level);
        v.Field("_delay", _delay);
    }
    void ListMethods(ui::MethodList& m) override {
        m.Add("Rate", this, &RateUs::Rate);
        m.Add("Later", this, &RateUs::Later);
    }

private:
    void Offer();

    Ref<GameObject> _winScreen;
    Ref<GameObject> _panel;
    int _level = 6;
    float _delay = 1.0f;
    bool _winShown = false;
    bool _putOff = false;  // "later" once this session
    tween::TweenHandle _showTween;
    static inline std::optional<bool> s_storeForTesting;
};

}  // namespace jw::game
