// Tutorial hints and the fading panel: which hint a level number picks, the show-and-hide
// sequence's timing, the rate-us panel's fixed 30 seconds, and a fade cut short by another.

#include <optional>

#include "ShellFixture.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/MethodList.h"
#include "game/shell/FadingPanel.h"
#include "game/shell/TutorialManager.h"

namespace jw::game::test {
namespace {

// Drives a TutorialManager and its FadingPanel through simulated time and checks which hint is
// active and how opaque the CanvasGroup is. The manager compares the stored level number with its
// four level fields, waits showDelay, switches the chosen hint on while the panel fades up, and
// after the hint's time fades down and switches it off. FadeOut raises the alpha and FadeIn lowers
// it; completing FadeIn also makes the group interactable. The constructor wires the components
// before their objects are switched on, and Run moves the sequence forward.
class TutorialTest : public ShellFixture {
protected:
    TutorialTest() {
        GameObject& panelObject = Make("Fade");
        group = panelObject.AddComponent<ui::CanvasGroup>();
        group->SetInteractable(false);
        group->SetBlocksRaycasts(false);
        panel = panelObject.AddComponent<FadingPanel>();
        panel->canvasGroup = group;
        panelObject.SetActive(true);

        GameObject& go = Make("Tutorial");
        manager = go.AddComponent<TutorialManager>();
        manager->fadingPanel = panel;
        for (const char* name : {"Hint1", "Hint2", "Hint3", "RateUs"}) hints.push_back(&Make(name));
        manager->tutorial_1 = hints[0];
        manager->tutorial_2 = hints[1];
        manager->tutorial_3 = hints[2];
        manager->rate_Us = hints[3];
        go.SetActive(true);
    }
    // Starts the sequence by method name through the manager's method list, so the listed name is
    // tested too.
    void Activate() {
        ui::MethodList m;
        manager->ListMethods(m);
        m.Find("ActivateTutorial")->call({});
    }
    // Index of the one hint showing, or -1.
    int Showing() const {
        int shown = -1;
        for (int i = 0; i < 4; ++i)
            if (hints[static_cast<std::size_t>(i)]->activeSelf()) {
                EXPECT_EQ(shown, -1) << "two hints at once";
                shown = i;
            }
        return shown;
    }

    ui::CanvasGroup* group = nullptr;
    FadingPanel* panel = nullptr;
    TutorialManager* manager = nullptr;
    // In the order hint 1, 2, 3, rate-us panel; Showing and the unset and expect columns are
    // indexes into it.
    std::vector<GameObject*> hints;
};

TEST_F(TutorialTest, TheFirstMatchingLevelPicksTheHintAndAMissingHintShowsNothing) {
    struct Case {
        const char* what;
        std::optional<int> stored;  // nullopt: never stored
        int t1, t2, t3, r;
        int unset;  // a hint left unset, or -1
        int expect;
    };
    const Case cases[] = {
        {"nothing stored reads level 1", std::nullopt, 1, 2, 3, 4, -1, 0},
        {"two hints on one level: the first", 2, 2, 2, 3, 4, -1, 0},
        {"the third", 3, 1, 2, 3, 4, -1, 2},
        {"rate-us on its level", 7, 1, 2, 3, 7, -1, 3},
        {"a tutorial beats rate-us on the same level", 2, 1, 2, 3, 2, -1, 1},
        {"a missing hint does not fall through", 1, 1, 2, 3, 1, 0, -1},
        {"rate-us unset", 7, 1, 2, 3, 7, 3, -1},
        {"no level matches", 9, 1, 2, 3, 4, -1, -1},
    };
    manager->showDelay = 0.1f;
    manager->showTime = 1.0f;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The cases share one store, so the key is set or deleted each time.
        if (c.stored) storage::Prefs::Instance().SetInt("Global Level ID", *c.stored);
        else storage::Prefs::Instance().DeleteKey("Global Level ID");
        manager->t_1_lvl = c.t1;
        manager->t_2_lvl = c.t2;
        manager->t_3_lvl = c.t3;
        manager->r_lvl = c.r;
        Ref<GameObject>* slots[] = {&manager->tutorial_1, &manager->tutorial_2, &manager->tutorial_3,
                                    &manager->rate_Us};
        // Every slot is refilled, which restores the hint an earlier case left unset.
        for (int i = 0; i < 4; ++i) *slots[i] = i == c.unset ? nullptr : hints[static_cast<std::size_t>(i)];
        Activate();
        Run(0.3f);
        EXPECT_EQ(Showing(), c.expect);
        // The longest is rate-us: 0.1 s of delay, 30 s shown and 1 s to hide, 31.1 s in all.
        Run(35.0f);  // every sequence has ended
        EXPECT_EQ(Showing(), -1);
    }
}

TEST_F(TutorialTest, AHintAppearsAfterTheDelayStaysItsTimeAndGoesAfterTheFade) {
    // The delay ends at 0.5 s, the fade up at 1.5, the hint's time at 2.5 and the fade down at
    // 3.25, and the hint goes at 3.5. The checks fall between these moments, so a changed delay or
    // time moves them all.
    manager->showDelay = 0.5f;
    manager->showTime = 2.0f;
    manager->t_1_lvl = 1;
    // Starts partly opaque, so that the drop to 0 on activation can be seen.
    group->SetAlpha(0.6f);
    Activate();
    Run(0.02f);
    EXPECT_FLOAT_EQ(group->alpha(), 0.0f) << "transparent at once";
    EXPECT_TRUE(group->interactable());
    Run(0.4f);  // 0.42
    EXPECT_EQ(Showing(), -1);
    Run(0.2f);  // 0.62: shown, fading up over one second
    EXPECT_EQ(Showing(), 0);
    EXPECT_GT(group->alpha(), 0.0f);
    EXPECT_LT(group->alpha(), 1.0f);
    Run(1.0f);  // 1.62
    EXPECT_FLOAT_EQ(group->alpha(), 1.0f);
    Run(0.8f);  // 2.42: still the hint's time
    EXPECT_FLOAT_EQ(group->alpha(), 1.0f);
    Run(0.4f);  // 2.82: fading down over 0.75 s
    EXPECT_LT(group->alpha(), 1.0f);
    EXPECT_GT(group->alpha(), 0.0f);
    EXPECT_EQ(Showing(), 0);
    Run(0.5f);  // 3.32
    EXPECT_FLOAT_EQ(group->alpha(), 0.0f);
    EXPECT_EQ(Showing(), 0) << "hidden one second after the fade began";
    Run(0.26f);  // 3.58
    EXPECT_EQ(Showing(), -1);
}

TEST_F(TutorialTest, TheRateUsPanelStaysThirtySecondsWhateverTheHintTime) {
    manager->showDelay = 0.0f;
    manager->showTime = 1.0f;
    manager->r_lvl = 1;
    // Nothing is stored, so the level reads 1; 99 keeps the three hints, which are matched before
    // rate-us, out of the way.
    manager->t_1_lvl = manager->t_2_lvl = manager->t_3_lvl = 99;
    Activate();
    // A panel held for showTime would be gone by 2 s.
    Run(29.9f);
    EXPECT_EQ(Showing(), 3);
    EXPECT_FLOAT_EQ(group->alpha(), 1.0f);
    Run(0.5f);  // 30.4
    EXPECT_LT(group->alpha(), 1.0f);
    EXPECT_EQ(Showing(), 3);
    Run(0.7f);  // 31.1
    EXPECT_EQ(Showing(), -1);
}

TEST_F(TutorialTest, AFadeCutShortStopsWhereItIsWithoutItsCompletion) {
    group->SetAlpha(0.0f);
    panel->FadeOut(1.0f, 1.0f);
    Run(0.5f);
    const float reached = group->alpha();
    ASSERT_GT(reached, 0.05f);
    ASSERT_LT(reached, 0.95f);
    panel->FadeIn(0.0f, 1.0f);
    EXPECT_FALSE(group->interactable()) << "the first fade's completion never runs";
    Run(0.02f);
    // The 0.06 leaves room for what the second fade takes off in 0.02 s.
    EXPECT_NEAR(group->alpha(), reached, 0.06f) << "the second starts from where the first stopped";
    EXPECT_FALSE(group->interactable());
    Run(1.0f);
    EXPECT_FLOAT_EQ(group->alpha(), 0.0f);
    // Both flags were false from the constructor on, so it is the second fade's completion that
    // set them.
    EXPECT_TRUE(group->interactable());
    EXPECT_TRUE(group->blocksRaycasts());
}

TEST_F(TutorialTest, DisablingTheManagerLeavesTheHintAsItWas) {
    manager->showDelay = 0.0f;
    manager->showTime = 1.0f;
    manager->t_1_lvl = 1;
    Activate();
    Run(0.3f);
    ASSERT_EQ(Showing(), 0);
    manager->gameObject().SetActive(false);
    // Long enough for the hint to go at about 2 s, were the sequence still running.
    Run(3.0f);
    EXPECT_EQ(Showing(), 0);
}

}  // namespace
}  // namespace jw::game::test
