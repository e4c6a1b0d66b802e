// The safe area's anchors on a 1080 × 2340 screen, with and without covered edges, for a panel
// filling it and a button held to a corner; the offsets stay as the scene set them, and the anchors
// follow the screen when it turns or is resized.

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

// A phone turned from portrait (notch at the top) to landscape (notch on the left), then a window
// resized: a panel filling the safe area and a button held to its top right corner follow each
// change by the next frame, and a panel hidden meanwhile catches up when it shows again.
TEST_F(SafeAreaTest, AfterARotationOrAResizeTheAnchorsFitTheNewSafeArea) {
    auto& screen = input::Screen::Get();
    screen.SetSize(1080, 2340);
    screen.SetDeviceSafeArea(input::PixelRect{0, 0, 1080, 2250});
    auto make = [&](const char* name, glm::vec2 min, glm::vec2 max) {
        GameObject& go = Make(name);
        auto* rect = go.AddComponent<ui::RectTransform>();
        rect->SetAnchorMin(min);
        rect->SetAnchorMax(max);
        go.AddComponent<SafeArea>();
        go.SetActive(true);
        return rect;
    };
    auto* panel = make("Panel", {0.0f, 0.0f}, {1.0f, 1.0f});
    auto* corner = make("Corner", {1.0f, 1.0f}, {1.0f, 1.0f});
    auto* hidden = make("Hidden", {0.0f, 0.0f}, {1.0f, 1.0f});
    hidden->gameObject().SetActive(false);

    const struct {
        const char* what;
        glm::ivec2 size;
        std::optional<input::PixelRect> device;
        glm::vec2 min, max;
    } steps[] = {
        {"turned to landscape",
         {2340, 1080},
         input::PixelRect{90, 0, 2250, 1080},
         {90.0f / 2340.0f, 0.0f},
         {1.0f, 1.0f}},
        {"a window with no cut-outs", {800, 600}, std::nullopt, {0.0f, 0.0f}, {1.0f, 1.0f}},
        {"back to portrait", {1080, 2340}, input::PixelRect{0, 0, 1080, 2250}, {0.0f, 0.0f}, {1.0f, 2250.0f / 2340.0f}},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.what);
        screen.SetSize(step.size.x, step.size.y);
        screen.SetDeviceSafeArea(step.device);
        Run(0.02f);
        EXPECT_NEAR(panel->anchorMin().x, step.min.x, 1e-6f);
        EXPECT_NEAR(panel->anchorMin().y, step.min.y, 1e-6f);
        EXPECT_NEAR(panel->anchorMax().x, step.max.x, 1e-6f);
        EXPECT_NEAR(panel->anchorMax().y, step.max.y, 1e-6f);
        EXPECT_NEAR(corner->anchorMin().x, step.max.x, 1e-6f);
        EXPECT_NEAR(corner->anchorMin().y, step.max.y, 1e-6f);
    }
    screen.SetSize(2340, 1080);
    screen.SetDeviceSafeArea(input::PixelRect{90, 0, 2250, 1080});
    hidden->gameObject().SetActive(true);
    EXPECT_NEAR(hidden->anchorMin().x, 90.0f / 2340.0f, 1e-6f)
        << "shown after the rotation, fitted before its first frame";
    EXPECT_NEAR(hidden->anchorMax().y, 1.0f, 1e-6f);
}

}  // namespace
}  // namespace jw::game::test
