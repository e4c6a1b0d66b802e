#include "game/shell/TutorialManager.h"

#include "engine/storage/Prefs.h"
#include "game/shell/FadingPanel.h"

namespace jw::game {

void TutorialManager::Reflect(FieldVisitor& v) {
    v.Field("showDelay", showDelay);
    v.Field("showTime", showTime);
    v.Field("tutorial_1", tutorial_1);
    v.Field("tutorial_2", tutorial_2);
    v.Field("tutorial_3", tutorial_3);
    v.Field("t_1_lvl", t_1_lvl);
    v.Field("t_2_lvl", t_2_lvl);
    v.Field("t_3_lvl", t_3_lvl);
    v.Field("rate_Us", rate_Us);
    v.Field("r_lvl", r_lvl);
    v.Field("fadingPanel", fadingPanel);
}

// The first matching level decides, even when its hint is missing: a missing hint shows nothing
// rather than falling through to a later test.
void TutorialManager::ActivateTutorial() {
    const int n = storage::Prefs::Instance().GetInt(lvlId, 1);
    if (n == t_1_lvl) {
        if (tutorial_1) tween::StartRoutine(*this, IETutorialAppears(tutorial_1, showTime));
    } else if (n == t_2_lvl) {
        if (tutorial_2) tween::StartRoutine(*this, IETutorialAppears(tutorial_2, showTime));
    } else if (n == t_3_lvl) {
        if (tutorial_3) tween::StartRoutine(*this, IETutorialAppears(tutorial_3, showTime));
    } else if (n == r_lvl && rate_Us) {
        tween::StartRoutine(*this, IETutorialAppears(rate_Us, kRateUsShowTime));
    }
}

// FadeIn towards 0 and FadeOut towards 1 are the panel's names for it; the end values are what count.
tween::Routine TutorialManager::IETutorialAppears(Ref<GameObject> tutorial, float fadeInDelay) {
    fadingPanel->FadeIn(0.0f, 0.0f);
    co_await tween::WaitSeconds{showDelay};
    fadingPanel->FadeOut(1.0f, 1.0f);
    tutorial->SetActive(true);
    co_await tween::WaitSeconds{fadeInDelay};
    fadingPanel->FadeIn(0.0f, 0.75f);
    co_await tween::WaitSeconds{1.0f};
    tutorial->SetActive(false);
}

}  // namespace jw::game
