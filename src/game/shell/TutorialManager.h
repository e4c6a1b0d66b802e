#pragma once
// Shows one of three tutorial hints, or the rate-us panel, on given level numbers, each behind the
// fading panel. Nothing starts it by itself: a scene event calls ActivateTutorial by name.

#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/tween/Routine.h"
#include "engine/ui/MethodList.h"

namespace jw::game {

class FadingPanel;

class TutorialManager final : public Component, public ui::INamedMethods {
    JW_COMPONENT(TutorialManager)

public:
    static constexpr float kRateUsShowTime = 30.0f;

    float showDelay = 0.0f;
    float showTime = 0.0f;
    Ref<GameObject> tutorial_1;
    Ref<GameObject> tutorial_2;
    Ref<GameObject> tutorial_3;
    int t_1_lvl = 0;
    int t_2_lvl = 0;
    int t_3_lvl = 0;
    Ref<GameObject> rate_Us;
    int r_lvl = 0;
    Ref<FadingPanel> fadingPanel;

    void Reflect(FieldVisitor& v) override;
    // Only scene events reach ActivateTutorial.
    void ListMethods(ui::MethodList& m) override {
        m.Add("ActivateTutorial", this, &TutorialManager::ActivateTutorial);
    }

private:
    void ActivateTutorial();
    tween::Routine IETutorialAppears(Ref<GameObject> tutorial, float fadeInDelay);

    const std::string lvlId = "Global Level ID";
};

}  // namespace jw::game
