#include "game/shell/RateUs.h"

#include <spdlog/spdlog.h>

#include "engine/storage/Prefs.h"
#include "game/analytics/AllAnalytics.h"

#if defined(__ANDROID__)
#include <SDL.h>
#endif

namespace jw::game {

bool RateUs::StoreExists() {
    if (s_storeForTesting) return *s_storeForTesting;
#if defined(__ANDROID__)
    return true;
#else
    return false;
#endif
}

// The win is seen as the win screen's coming up, so each showing is one chance, however it was
// reached.
void RateUs::LateUpdate() {
    const GameObject* win = _winScreen.Get();
    const bool shown = win && win->activeInHierarchy();
    if (shown && !_winShown) Offer();
    if (!shown) {
        _showTween.Kill();
        if (GameObject* panel = _panel.Get()) panel->SetActive(false);
    }
    _winShown = shown;
}

void RateUs::Offer() {
    if (!StoreExists()) return;
    auto& prefs = storage::Prefs::Instance();
    if (prefs.GetInt(kDoneKey, 0) != 0) return;
    // The level just won: the number the tutorial copied when its play began.
    if (prefs.GetInt("Global Level ID", 0) != _level && !_putOff) return;
    Ref<GameObject> panel = _panel;
    _showTween = tween::Delay(
                     _delay, [panel] { panel->SetActive(true); }, this)
                     .SetOwner(this);
}

void RateUs::Rate() {
    storage::Prefs::Instance().SetInt(kDoneKey, 1);
    AllAnalytics::instance->SendRateUs("rate");
    if (GameObject* panel = _panel.Get()) panel->SetActive(false);
#if defined(__ANDROID__)
    if (SDL_OpenURL("market://details?id=org.jellyword.game") != 0)
        spdlog::warn("rate us: the store did not open: {}", SDL_GetError());
#endif
}

void RateUs::Later() {
    if (_putOff) storage::Prefs::Instance().SetInt(kDoneKey, 1);
    _putOff = true;
    AllAnalytics::instance->SendRateUs("later");
    if (GameObject* panel = _panel.Get()) panel->SetActive(false);
}

}  // namespace jw::game
