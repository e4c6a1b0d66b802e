/*
 * Checks how presses, releases, moves and hovering become events on UI objects, and which object
 * is selected as a result. Probe components write a line per event into a shared journal, and the
 * tests compare that journal with the exact order they expect. A raycast picks the topmost target,
 * the event goes to it or to a parent that handles it, and the selected object then hears an
 * update every frame. Further tests cover throwing handlers, destroyed selections, button tints
 * and dragging.
 */
#include <functional>
#include <stdexcept>

#include "UiFixture.h"
#include "engine/core/ErrorBoundary.h"
#include "engine/core/ObjectApi.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"

namespace jw::ui::test {
namespace {

using Lines = std::vector<std::string>;

// The screen is 540 × 960: the press area covers the lower half, a button sits in the top
// quarter, and the band between them holds nothing.
class EventSystemTest : public UiFixture {
protected:
    // The frame and the clear at the end leave each test with an empty journal, whatever the setup
    // wrote.
    EventSystemTest() {
        pressArea = Target("PressArea", {0, 0}, {1, 0.5f});
        pressArea->AddComponent<Selectable>();
        pressArea->AddComponent<UiProbe>();
        button = Target("Button", {0, 0.75f}, {1, 1});
        button->AddComponent<Button>();
        button->AddComponent<UiProbe>();
        Frame();
        Journal().clear();
    }
    // Pixels with y counted upwards: the press area ends at 480 and the button starts at 720, so
    // 200, 900 and 600 fall in the area, on the button and between them.
    static constexpr glm::vec2 kOnPressArea{270, 200};
    static constexpr glm::vec2 kOnButton{270, 900};
    static constexpr glm::vec2 kOnNothing{270, 600};

    GameObject* pressArea;
    GameObject* button;
};

TEST_F(EventSystemTest, APressSelectsAndUpdateSelectedGoesOnEveryFrameAfterTheFingerLifts) {
    Press(kOnPressArea);
    EXPECT_EQ(events().currentSelectedGameObject(), pressArea);
    EXPECT_EQ(Journal(), (Lines{"PressArea.down"})) << "update-selected runs before the press in its frame";
    Frame();
    Release(kOnPressArea);
    Frame();
    Frame();
    // The update comes first in each frame. The press frame has none, as nothing was selected yet;
    // the next frame adds one; the release frame adds one before its up and click; the last two
    // frames add one each.
    EXPECT_EQ(Journal(), (Lines{"PressArea.down", "PressArea.selected", "PressArea.selected", "PressArea.up",
                                "PressArea.click", "PressArea.selected", "PressArea.selected"}));
    EXPECT_EQ(events().currentSelectedGameObject(), pressArea);
}

TEST_F(EventSystemTest, PressingAnotherSelectableMovesTheSelectionThere) {
    Tap(kOnPressArea);
    Tap(kOnButton);
    EXPECT_EQ(events().currentSelectedGameObject(), button);
    Journal().clear();
    Frame();
    EXPECT_EQ(Journal(), (Lines{"Button.selected"})) << "the press area hears nothing once it lost the selection";
}

// A press that finds no selectable (empty screen, or a target without one) clears the selection:
// what the player touched last is what is selected, never something further back.
TEST_F(EventSystemTest, APressOnNothingSelectableClearsTheSelection) {
    GameObject* plain = Target("Plain", {0, 0.5f}, {0.5f, 0.75f});
    Tap(kOnPressArea);
    Tap(kOnNothing);
    EXPECT_EQ(events().currentSelectedGameObject(), nullptr);

    Tap(kOnPressArea);
    Tap({100, 600});  // on `plain`
    EXPECT_EQ(events().currentSelectedGameObject(), nullptr);
    // Shows that the press did hit something, so it was the lack of a selectable that cleared the
    // selection.
    EXPECT_EQ(events().RaycastTop({100, 600}), plain);
}

TEST_F(EventSystemTest, ANonInteractableSelectableStillHearsThePressButIsNotSelected) {
    // The flag rules out selection, but not the delivery of pointer events to other components on
    // the object.
    pressArea->GetComponent<Selectable>()->SetInteractable(false);
    Press(kOnPressArea);
    EXPECT_EQ(events().currentSelectedGameObject(), nullptr);
    EXPECT_EQ(Journal(), (Lines{"PressArea.down"}));
}

TEST_F(EventSystemTest, AClickIsADownAndAnUpOnTheSameButton) {
    struct Case {
        const char* what;
        glm::vec2 down, up;
        Lines expected;
    };
    // The object that took the press also gets the release, wherever the finger ends up. A click
    // needs the release to be over that same object, so the last row gives the button nothing at
    // all.
    const Case cases[] = {
        {"released where pressed", kOnButton, kOnButton, {"Button.down", "Button.up", "Button.click"}},
        {"slid off before release: the up still goes to the press",
         kOnButton,
         kOnNothing,
         {"Button.down", "Button.up"}},
        {"slid off onto another control", kOnButton, kOnPressArea, {"Button.down", "Button.up"}},
        {"pressed elsewhere, released on it", kOnPressArea, kOnButton, {"PressArea.down", "PressArea.up"}},
    };
    for (const Case& c : cases) {
        int clicks = 0;
        const int id = button->GetComponent<Button>()->onClick().AddListener([&] { ++clicks; });
        Journal().clear();
        Press(c.down);
        Move(c.up);
        Release(c.up);
        // Update lines are left out because they depend on what an earlier case left selected.
        Lines events;
        for (const std::string& line : Journal())
            if (line.find(".selected") == std::string::npos) events.push_back(line);
        EXPECT_EQ(events, c.expected) << c.what;
        // Only the row that ends in a click has three lines, so the size tells whether the
        // listener should have run.
        EXPECT_EQ(clicks, c.expected.size() == 3 ? 1 : 0) << c.what;
        // The listener holds a reference to this round's clicks, so it must be gone before the
        // loop body ends.
        button->GetComponent<Button>()->onClick().RemoveListener(id);
    }
}

TEST_F(EventSystemTest, ATapWithinOneFrameIsBothPressAndRelease) {
    int clicks = 0;
    button->GetComponent<Button>()->onClick().AddListener([&] { ++clicks; });
    Tap(kOnButton);
    // There is no update line: the selection was made in this very frame, after the updates had
    // run.
    EXPECT_EQ(Journal(), (Lines{"Button.down", "Button.up", "Button.click"}));
    EXPECT_EQ(clicks, 1);
}

TEST_F(EventSystemTest, TheTopRaycastTargetIsTheLastDrawnThatCatchesThePointer) {
    // Over the button, in draw order: a label (not a target by default), a hidden cover, a cover
    // in a group that lets rays through, and a cover whose image ignores the pointer.
    GameObject* label = Panel("Label", {0, 0.75f}, {1, 1});
    label->AddComponent<Text>()->SetText("Play");
    Target("Hidden", {0, 0.75f}, {1, 1})->SetActive(false);
    GameObject* see = Target("SeeThrough", {0, 0.75f}, {1, 1});
    see->AddComponent<CanvasGroup>()->SetBlocksRaycasts(false);
    Target("Ignoring", {0, 0.75f}, {1, 1})->GetComponent<Image>()->SetRaycastTarget(false);
    EXPECT_EQ(events().RaycastTop(kOnButton), button);

    GameObject* cover = Target("Cover", {0, 0.75f}, {1, 1});
    EXPECT_EQ(events().RaycastTop(kOnButton), cover);
    // Index 0 is the first place among the canvas's children, so the cover now lies behind the
    // button.
    cover->transform().SetSiblingIndex(0);
    EXPECT_EQ(events().RaycastTop(kOnButton), button) << "moved to the back, it is drawn first";
}

TEST_F(EventSystemTest, APressOnAChildReachesTheNearestParentThatHandlesIt) {
    // The anchors are relative to the button, so the icon spans 135 to 405 across and 840 to 960
    // up, which takes in the tapped point.
    GameObject* icon = Target("Icon", {0.25f, 0.5f}, {0.75f, 1}, button);
    // Without this check the test could pass by hitting the button directly.
    ASSERT_EQ(events().RaycastTop(kOnButton), icon);
    Tap(kOnButton);
    EXPECT_EQ(Journal(), (Lines{"Button.down", "Button.up", "Button.click"}));
    EXPECT_EQ(events().currentSelectedGameObject(), button);
}

// Fails on purpose, to stand for a handler with a bug.
struct Thrower : Component, IPointerDownHandler {
    JW_COMPONENT(Thrower)
public:
    void OnPointerDown(const PointerEventData&) override { throw std::runtime_error("broken handler"); }
};

TEST_F(EventSystemTest, AHandlerThatThrowsIsReportedAndTheOthersStillRun) {
    // The thrower comes first in component order, so the probe must still hear the press.
    GameObject* area = Target("Area2", {0, 0}, {1, 0.25f});
    area->AddComponent<Thrower>();
    area->AddComponent<UiProbe>();
    const std::size_t errors = CaughtErrorCount();
    Press({270, 100});
    EXPECT_EQ(CaughtErrorCount(), errors + 1);
    EXPECT_EQ(Journal(), (Lines{"Area2.down"}));
}

TEST_F(EventSystemTest, ASelectionEndsWhenTheSelectedObjectIsDestroyed) {
    Tap(kOnPressArea);
    Destroy(pressArea);
    // The frames after Destroy run with the selected object gone, so the update step must cope
    // with that as well.
    Frame();
    Frame();
    EXPECT_EQ(events().currentSelectedGameObject(), nullptr);
}

TEST_F(EventSystemTest, AButtonTintsItsGraphicByHoverPressAndInteractability) {
    auto* b = button->GetComponent<Button>();
    const Image* image = button->GetComponent<Image>();
    using State = Selectable::State;
    struct Step {
        const char* what;
        std::function<void()> act;
        State state;
    };
    // Each step starts from where the one before left the mouse and the button, so their order
    // matters. Sliding off while held shows Normal, and coming back shows Pressed again, because
    // the press still belongs to this button.
    const Step steps[] = {
        {"the mouse away", [&] { in().MouseMoved(kOnNothing); }, State::Normal},
        {"hovered", [&] { in().MouseMoved(kOnButton); }, State::Highlighted},
        {"pressed", [&] { in().MouseButton(0, true, kOnButton); }, State::Pressed},
        {"held but slid off", [&] { in().MouseMoved(kOnNothing); }, State::Normal},
        {"held and back over it", [&] { in().MouseMoved(kOnButton); }, State::Pressed},
        {"released over it", [&] { in().MouseButton(0, false, kOnButton); }, State::Highlighted},
        {"made non-interactable", [&] { b->SetInteractable(false); }, State::Disabled},
        {"the mouse leaves the window",
         [&] {
             // Interactable again and with the mouse last seen over it, the button would be
             // Highlighted; leaving the window is what makes it Normal.
             b->SetInteractable(true);
             in().MouseLeft();
         },
         State::Normal},
    };
    for (const Step& s : steps) {
        s.act();
        // The input is handled in the frame, so state and tint are read only after it.
        Frame();
        EXPECT_EQ(b->state(), s.state) << s.what;
        EXPECT_EQ(image->tint(), b->TintFor(s.state)) << s.what;
    }
}

// Keeps every delta, so a drag event too many shows up as an extra entry.
struct DragProbe : Component, IDragHandler {
    JW_COMPONENT(DragProbe)
public:
    std::vector<glm::vec2> deltas;
    void OnDrag(const PointerEventData& data) override { deltas.push_back(data.delta); }
};

TEST_F(EventSystemTest, DragGoesToThePressWhileThePointerMovesHeld) {
    auto* drag = pressArea->AddComponent<DragProbe>();
    in().FingerMoved(1, {0, 0});  // not pressed yet: no finger is the pointer
    Press(kOnPressArea);
    Move(kOnPressArea + glm::vec2(10, 0));
    Frame();  // held still
    Move(kOnPressArea + glm::vec2(10, 25));
    // The finger lifts at a different place from its last move, yet no drag is expected for that
    // jump.
    Release(kOnPressArea);
    Frame();
    // Each delta is measured from the previous position, not from the press: {10, 0} first, then
    // {0, 25}. The still frame adds nothing.
    EXPECT_EQ(drag->deltas, (std::vector<glm::vec2>{{10, 0}, {0, 25}}));
}

}  // namespace
}  // namespace jw::ui::test
