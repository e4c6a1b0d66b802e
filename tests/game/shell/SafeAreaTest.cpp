// The safe area's anchors on a 1080 × 2340 screen, with and without covered edges, for a panel
// filling it and a button held to a corner; the offsets stay as the scene set them.

#include "ShellFixture.h"
#include "engine/input/Screen.h"
#include "game/shell/SafeArea.h"

namespace jw::game::test {
namespace {

using SafeAreaTest = ShellFixture;

TEST_F(SafeAreaTest, AnchorsAreTheSafeAreaAsFractionsOfTheScreen) {
    struct Case {
        const char* what;
        std::optional<input::PixelRect> device;
        glm::vec2 min, max;
    };
    const Case cases[] = {
        {"no cut-outs", std::nullopt, {0.0f, 0.0f}, {1.0f, 1.0f}},
        {"top 90 covered", input::PixelRect{0, 0, 1080, 2250}, {0.0f, 0.0f}, {1.0f, 2250.0f / 2340.0f}},
        {"bottom 90 covered", input::PixelRect{0, 90, 1080, 2250}, {0.0f, 90.0f / 2340.0f}, {1.0f, 1.0f}},
        {"rounded sides", input::PixelRect{40, 0, 1000, 2340}, {40.0f / 1080.0f, 0.0f}, {1040.0f / 1080.0f, 1.0f}},
    };
    auto& screen = input::Screen::Get();
    screen.SetSize(1080, 2340);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        screen.SetDeviceSafeArea(c.device);
        GameObject& go = Make("Panel");
        auto* rect = go.AddComponent<ui::RectTransform>();
        rect->SetAnchorMin({0.0f, 0.0f});
        rect->SetAnchorMax({1.0f, 1.0f});
        rect->SetAnchoredPosition({3.0f, 4.0f});
        rect->SetSizeDelta({-10.0f, -20.0f});
        auto* safe = go.AddComponent<SafeArea>();
        go.SetActive(true);
        EXPECT_NEAR(safe->minAnchor().x, c.min.x, 1e-6f);
        EXPECT_NEAR(safe->minAnchor().y, c.min.y, 1e-6f);
        EXPECT_NEAR(safe->maxAnchor().x, c.max.x, 1e-6f);
        EXPECT_NEAR(safe->maxAnchor().y, c.max.y, 1e-6f);
        EXPECT_EQ(rect->anchorMin(), safe->minAnchor());
        EXPECT_EQ(rect->anchorMax(), safe->maxAnchor());
        EXPECT_EQ(rect->anchoredPosition(), glm::vec2(3.0f, 4.0f));
        EXPECT_EQ(rect->sizeDelta(), glm::vec2(-10.0f, -20.0f));

        // A button anchored to the top right corner and the top centre keeps to the safe area's.
        GameObject& corner = Make("Corner");
        auto* cornerRect = corner.AddComponent<ui::RectTransform>();
        cornerRect->SetAnchorMin({1.0f, 1.0f});
        cornerRect->SetAnchorMax({1.0f, 1.0f});
        corner.AddComponent<SafeArea>();
        GameObject& top = Make("Top");
        auto* topRect = top.AddComponent<ui::RectTransform>();
        topRect->SetAnchorMin({0.5f, 1.0f});
        topRect->SetAnchorMax({0.5f, 1.0f});
        top.AddComponent<SafeArea>();
        corner.SetActive(true);
        top.SetActive(true);
        EXPECT_EQ(cornerRect->anchorMin(), c.max);
        EXPECT_EQ(cornerRect->anchorMax(), c.max);
        EXPECT_NEAR(topRect->anchorMin().x, (c.min.x + c.max.x) * 0.5f, 1e-6f);
        EXPECT_NEAR(topRect->anchorMin().y, c.max.y, 1e-6f);
    }
}

TEST_F(SafeAreaTest, TheAnchorsAreTakenOnceAndALaterResizeIsNotFollowed) {
    auto& screen = input::Screen::Get();
    screen.SetSize(1080, 2340);
    screen.SetDeviceSafeArea(input::PixelRect{0, 0, 1080, 2250});
    GameObject& go = Make("Panel");
    auto* rect = go.AddComponent<ui::RectTransform>();
    rect->SetAnchorMin({0.0f, 0.0f});
    rect->SetAnchorMax({1.0f, 1.0f});
    go.AddComponent<SafeArea>();
    go.SetActive(true);
    screen.SetSize(2340, 1080);
    screen.SetDeviceSafeArea(std::nullopt);
    go.SetActive(false);
    go.SetActive(true);
    Run(0.1f);
    EXPECT_NEAR(rect->anchorMax().y, 2250.0f / 2340.0f, 1e-6f);
}

}  // namespace
}  // namespace jw::game::test
