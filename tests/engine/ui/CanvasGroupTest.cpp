/*
 * Checks how nested canvas groups combine and what that does to the graphics and buttons beneath
 * them. One test runs a table of group settings and compares three views of the same leaf: the
 * resolved state, the raycast and the recorded draw command. The other taps a button while its
 * group is locked, then again once it is unlocked.
 */
#include "UiFixture.h"
#include "engine/render/ScreenPass.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/UiPass.h"

namespace jw::ui::test {
namespace {

class CanvasGroupTest : public UiFixture {};

TEST_F(CanvasGroupTest, GroupsMultiplyAlphaAndAndTheirFlagsDownTheHierarchy) {
    struct Level {
        float alpha;
        bool interactable, blocks, enabled;
    };
    struct Case {
        const char* what;
        Level outer, inner;
        GroupState leaf;
    };
    // Alphas multiply, so 0.5 and 0.5 give the leaf 0.25. A flag holds only if both groups have it
    // set, and a disabled group drops out entirely: its 0.1 leaves the inner 0.5 as it is.
    const Case cases[] = {
        {"both open", {1, true, true, true}, {1, true, true, true}, {1, true, true}},
        {"alphas multiply", {0.5f, true, true, true}, {0.5f, true, true, true}, {0.25f, true, true}},
        {"an outer lock holds the inner open one", {1, false, false, true}, {1, true, true, true}, {1, false, false}},
        {"an inner lock alone", {1, true, true, true}, {0.8f, false, true, true}, {0.8f, false, true}},
        {"a disabled group counts for nothing",
         {0.1f, false, false, false},
         {0.5f, true, true, true},
         {0.5f, true, true}},
    };
    GameObject* outer = Panel("Outer", {0, 0}, {1, 1});
    GameObject* inner = Panel("Inner", {0, 0}, {1, 1}, {}, {}, outer);
    // The leaf is the sole object here with a graphic, which is why one draw command is expected
    // below.
    GameObject* leaf = Target("Leaf", {0, 0}, {1, 1}, inner);
    auto* og = outer->AddComponent<CanvasGroup>();
    auto* ig = inner->AddComponent<CanvasGroup>();
    // Sets all four values each time, because the same two components serve every case and would
    // otherwise keep old settings.
    auto apply = [](CanvasGroup* g, const Level& l) {
        g->SetAlpha(l.alpha);
        g->SetInteractable(l.interactable);
        g->SetBlocksRaycasts(l.blocks);
        g->SetEnabled(l.enabled);
    };
    for (const Case& c : cases) {
        apply(og, c.outer);
        apply(ig, c.inner);
        // No frame runs after apply, so new group settings have to count at once.
        const GroupState s = CanvasGroup::Resolve(*leaf);
        EXPECT_FLOAT_EQ(s.alpha, c.leaf.alpha) << c.what;
        EXPECT_EQ(s.interactable, c.leaf.interactable) << c.what;
        EXPECT_EQ(s.blocksRaycasts, c.leaf.blocksRaycasts) << c.what;
        // The frame's picture agrees with the lookup, and acts on it.
        EXPECT_EQ(events().RaycastTop({270, 480}), c.leaf.blocksRaycasts ? leaf : nullptr) << c.what;
        render::ScreenPass pass;
        pass.Begin(540, 960);
        // No font is needed, as there is no text to draw.
        UiPass::Record(engine.scenes(), pass, nullptr);
        ASSERT_EQ(pass.commands().size(), 1u) << c.what;
        EXPECT_FLOAT_EQ(pass.commands()[0].color.a, c.leaf.alpha) << c.what;
    }
}

TEST_F(CanvasGroupTest, AButtonInANonInteractableGroupNeitherClicksNorSelectsAndLooksDisabled) {
    GameObject* group = Panel("Group", {0, 0}, {1, 1});
    auto* g = group->AddComponent<CanvasGroup>();
    GameObject* go = Target("Button", {0, 0}, {1, 1}, group);
    auto* button = go->AddComponent<Button>();
    int clicks = 0;
    button->onClick().AddListener([&] { ++clicks; });
    Frame();

    g->SetInteractable(false);
    Tap({270, 480});
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(events().currentSelectedGameObject(), nullptr);
    // The button's own flag was never touched; its state has to take the group above it into
    // account.
    EXPECT_EQ(button->state(), Selectable::State::Disabled);
    EXPECT_EQ(go->GetComponent<Image>()->tint(), button->TintFor(Selectable::State::Disabled));

    g->SetInteractable(true);
    Tap({270, 480});
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(events().currentSelectedGameObject(), go);
}

}  // namespace
}  // namespace jw::ui::test
