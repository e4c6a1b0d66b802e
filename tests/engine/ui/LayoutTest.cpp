/*
 * Checks layout against numbers worked out by hand: how far the canvas scales, where a
 * RectTransform puts its rectangle, and which part of the screen counts as safe. The fixture maps
 * 1080 × 1920 canvas units onto 540 × 960 pixels, so there a screen coordinate is half its canvas
 * coordinate. Rectangles are given by their lower-left and upper-right corners, with y growing
 * upward. The safe-area tests resize the shared Screen to 1080 × 2340 before they read anything
 * from it.
 */
#include "UiFixture.h"

namespace jw::ui::test {
namespace {

class LayoutTest : public UiFixture {};

// A failure is reported at these lines and not at the caller's, so the text in what is the only
// thing that tells which case broke.
void ExpectRect(const Rect& r, glm::vec2 min, glm::vec2 max, const char* what) {
    EXPECT_NEAR(r.min.x, min.x, 1e-3f) << what;
    EXPECT_NEAR(r.min.y, min.y, 1e-3f) << what;
    EXPECT_NEAR(r.max.x, max.x, 1e-3f) << what;
    EXPECT_NEAR(r.max.y, max.y, 1e-3f) << what;
}

TEST_F(LayoutTest, TheCanvasScalesFromItsReferenceResolution) {
    struct Case {
        glm::vec2 screen;
        float match;
        float scale;
    };
    // Match 0 takes the ratio of the widths and 1 that of the heights: 1080 × 2340 gives 1080/1080
    // = 1 or 2340/1920 = 1.21875. A screen of the reference's own shape, 540 × 960, gives 0.5
    // either way.
    const Case cases[] = {
        {{540, 960}, 0.0f, 0.5f},   {{540, 960}, 1.0f, 0.5f},
        {{1080, 2340}, 0.0f, 1.0f}, {{1080, 2340}, 1.0f, 2340.0f / 1920.0f},
        {{2160, 960}, 0.5f, 1.0f},  // twice as wide, half as tall: the log blend meets at 1
        {{0, 0}, 0.0f, 1.0f},       // a window not yet sized never divides by zero
    };
    Canvas* c = canvas->GetComponent<Canvas>();
    for (const Case& k : cases) {
        c->SetMatchWidthOrHeight(k.match);
        EXPECT_NEAR(c->ScaleFactor(k.screen), k.scale, 1e-5f)
            << k.screen.x << "x" << k.screen.y << " match " << k.match;
    }
}

TEST_F(LayoutTest, RectanglesFollowAnchorsOffsetsAndPivotOnAHalfSizeWindow) {
    // The canvas is 1080 × 1920 units on a 540 × 960 screen.
    struct Case {
        const char* what;
        glm::vec2 anchorMin, anchorMax, anchoredPosition, sizeDelta, pivot;
        glm::vec2 canvasMin, canvasMax;
    };
    // The size is the anchors' span plus sizeDelta, and the pivot lands on the anchor moved by
    // anchoredPosition. With the margin, 1080 - 80 leaves 1000 units, 40 free on each side. For
    // the top-right corner the pivot sits at (1080 - 20, 1920 - 20) = (1060, 1900) and the box
    // extends 200 left and 100 down from it. The strip has no anchor height, so it is 120 high
    // around 1920 - 60 = 1860.
    const Case cases[] = {
        {"stretched over the parent", {0, 0}, {1, 1}, {0, 0}, {0, 0}, {0.5f, 0.5f}, {0, 0}, {1080, 1920}},
        {"stretched with a 40-unit margin", {0, 0}, {1, 1}, {0, 0}, {-80, -80}, {0.5f, 0.5f}, {40, 40}, {1040, 1880}},
        {"centred point anchor", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 100}, {0.5f, 0.5f}, {440, 910}, {640, 1010}},
        {"top-right corner, pivot top-right",
         {1, 1},
         {1, 1},
         {-20, -20},
         {200, 100},
         {1, 1},
         {860, 1800},
         {1060, 1900}},
        {"bottom-left pivot, moved", {0, 0}, {0, 0}, {100, 50}, {300, 150}, {0, 0}, {100, 50}, {400, 200}},
        {"a strip across the top", {0, 1}, {1, 1}, {0, -60}, {0, 120}, {0.5f, 0.5f}, {0, 1800}, {1080, 1920}},
    };
    GameObject* go = scene.CreateGameObject("Box", &canvas->transform());
    auto* rt = go->AddComponent<RectTransform>();
    for (const Case& c : cases) {
        // One box serves every case, so each case sets all five properties and nothing is left
        // over from the case before.
        rt->SetAnchorMin(c.anchorMin);
        rt->SetAnchorMax(c.anchorMax);
        rt->SetAnchoredPosition(c.anchoredPosition);
        rt->SetSizeDelta(c.sizeDelta);
        rt->SetPivot(c.pivot);
        ExpectRect(rt->canvasRect(), c.canvasMin, c.canvasMax, c.what);
        ExpectRect(rt->screenRect(), c.canvasMin * 0.5f, c.canvasMax * 0.5f, c.what);
    }
}

TEST_F(LayoutTest, OffsetsMoveOneCornerEachAndChildrenFollowTheirParent) {
    // The anchors span 1080 × 960 units; 100 off each side leaves (100, 100) to (980, 860).
    GameObject* parent = Panel("Parent", {0, 0}, {1, 0.5f}, {100, 100}, {-100, -100});
    auto* prt = parent->GetComponent<RectTransform>();
    ExpectRect(prt->canvasRect(), {100, 100}, {980, 860}, "parent");
    EXPECT_EQ(prt->offsetMin(), glm::vec2(100, 100));
    EXPECT_EQ(prt->offsetMax(), glm::vec2(-100, -100));

    // The parent is 880 wide, so the left edge is 100 + 440 + 10 = 550, and the top is 860 - 20 =
    // 840.
    GameObject* child = Panel("Child", {0.5f, 0}, {1, 1}, {10, 0}, {0, -20}, parent);
    ExpectRect(child->GetComponent<RectTransform>()->canvasRect(), {550, 100}, {980, 840}, "right half of the parent");

    // Only the parent changes from here on. It is now 980 wide, so the child's left edge, never
    // set again, becomes 490 + 10 = 500.
    prt->SetOffsetMin({0, 0});
    ExpectRect(prt->canvasRect(), {0, 0}, {980, 860}, "the upper-right corner stayed");
    ExpectRect(child->GetComponent<RectTransform>()->canvasRect(), {500, 0}, {980, 840}, "the child followed");
}

TEST_F(LayoutTest, LocalScaleScalesTheRectangleAboutItsPivotDownTheHierarchy) {
    GameObject* parent = Panel("Parent", {0.5f, 0.5f}, {0.5f, 0.5f}, {-100, -100}, {100, 100});
    GameObject* child = Panel("Child", {0, 0}, {0.5f, 0.5f}, {}, {}, parent);
    // Unscaled, the parent is 200 × 200 around (540, 960); scaled it is 400 × 100 around the same
    // point. The child, its lower-left quarter, has to scale about the parent's pivot and not its
    // own: 440 to 540 across becomes 340 to 540.
    parent->transform().SetLocalScale({2, 0.5f, 1});
    ExpectRect(parent->GetComponent<RectTransform>()->canvasRect(), {340, 910}, {740, 1010}, "about the centre");
    ExpectRect(child->GetComponent<RectTransform>()->canvasRect(), {340, 910}, {540, 960}, "child scaled with it");
}

TEST_F(LayoutTest, PuttingThePivotOnAScreenPointPlacesTheRectangleThere) {
    GameObject* parent = Panel("Parent", {0, 0}, {1, 1}, {100, 200}, {0, 0});
    // The box hangs on the parent's upper-right corner, and the parent itself starts at (100,
    // 200), so the right place comes out only if both the anchor and the parent's position are
    // accounted for.
    GameObject* box = Panel("Box", {1, 1}, {1, 1}, {-50, -50}, {50, 50}, parent);
    auto* rt = box->GetComponent<RectTransform>();
    rt->SetPivotScreenPosition({120, 300});  // pixels: canvas units (240, 600)
    ExpectRect(rt->canvasRect(), {190, 550}, {290, 650}, "centred on the point");
}

// The game fits a panel to the safe area by anchors: the safe area's corners divided by the
// screen's size, with zero offsets.
TEST_F(LayoutTest, SafeAreaAnchorsFitAPanelToTheSafeAreaOfANotchedScreen) {
    struct Case {
        const char* what;
        input::PixelRect override;
        glm::vec2 anchorMin, anchorMax;
    };
    const Case cases[] = {
        {"top 126 pixels covered", {0, 0, 1080, 2214}, {0, 0}, {1, 2214.0f / 2340.0f}},
        {"top 90 pixels covered", {0, 0, 1080, 2250}, {0, 0}, {1, 2250.0f / 2340.0f}},
        {"bottom 90 pixels covered", {0, 90, 1080, 2250}, {0, 90.0f / 2340.0f}, {1, 1}},
        {"no cut-out", {0, 0, 1080, 2340}, {0, 0}, {1, 1}},
    };
    input::Screen& screen = input::Screen::Get();
    // Replaces the 540 × 960 the fixture has set. With zero offsets the panel's edges are pure
    // fractions of the screen, so the pixels expected below do not depend on the canvas scale.
    screen.SetSize(1080, 2340);
    GameObject* panel = Panel("SafePanel", {0, 0}, {1, 1});
    auto* rt = panel->GetComponent<RectTransform>();
    for (const Case& c : cases) {
        screen.SetSafeAreaOverride(c.override);
        const input::PixelRect safe = screen.safeArea();
        const glm::vec2 size(screen.size());
        // The first case gives 2214/2340, about 0.946, as the upper anchor; multiplied by the
        // height again it is the 2214 pixels that screenRect must report.
        rt->SetAnchorMin(glm::vec2(safe.x, safe.y) / size);
        rt->SetAnchorMax(glm::vec2(safe.x + safe.width, safe.y + safe.height) / size);
        EXPECT_NEAR(rt->anchorMin().y, c.anchorMin.y, 1e-6f) << c.what;
        EXPECT_NEAR(rt->anchorMax().y, c.anchorMax.y, 1e-6f) << c.what;
        EXPECT_EQ(rt->anchorMin().x, c.anchorMin.x) << c.what;
        EXPECT_EQ(rt->anchorMax().x, c.anchorMax.x) << c.what;
        ExpectRect(rt->screenRect(), {safe.x, safe.y}, {safe.x + safe.width, safe.y + safe.height}, c.what);
    }
}

TEST_F(LayoutTest, TheSafeAreaIsTheWholeScreenUnlessSomethingSaysOtherwiseAndNeverLeavesIt) {
    input::Screen& screen = input::Screen::Get();
    screen.SetSize(1080, 2340);
    const input::PixelRect whole{0, 0, 1080, 2340};
    // This holds only while neither a device area nor an override is set, so it has to come before
    // both.
    EXPECT_EQ(screen.safeArea(), whole);

    screen.SetDeviceSafeArea(input::PixelRect{0, 90, 1080, 2250});
    EXPECT_EQ(screen.safeArea(), (input::PixelRect{0, 90, 1080, 2250}));
    screen.SetSafeAreaOverride(input::PixelRect{0, 0, 1080, 2214});
    EXPECT_EQ(screen.safeArea(), (input::PixelRect{0, 0, 1080, 2214})) << "the flag wins over the device";

    // Across, -50 to 1950 is cut to 0 to 1080; upward, 100 to 5100 is cut to 100 to 2340, which
    // leaves a height of 2240.
    screen.SetSafeAreaOverride(input::PixelRect{-50, 100, 2000, 5000});
    EXPECT_EQ(screen.safeArea(), (input::PixelRect{0, 100, 1080, 2240})) << "cut to the screen";
    // The device area set above is still in place, yet an override with nothing on the screen
    // gives the whole screen and does not fall back to it.
    screen.SetSafeAreaOverride(input::PixelRect{2000, 0, 100, 100});
    EXPECT_EQ(screen.safeArea(), whole) << "off the screen: the whole screen rather than nothing";
}

}  // namespace
}  // namespace jw::ui::test
