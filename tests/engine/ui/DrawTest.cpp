/*
 * Checks the list of draw commands that the UI records for a 540 by 960 screen. Each test builds a
 * small hierarchy, records it through the fixture's Draw, and compares the kind, order, pixel
 * rectangle and style of the commands. Positions count up from the bottom edge, and two canvas
 * units make one pixel.
 */
#include "UiFixture.h"
#include "engine/render/Font.h"
#include "engine/render/ScreenPass.h"
#include "engine/render/Texture.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiPass.h"

namespace jw::ui::test {
namespace {

using Kind = render::ScreenPass::Kind;

class DrawTest : public UiFixture {
protected:
    // Starts the pass afresh on every call. The returned reference leads into pass, so a later
    // Draw changes what an earlier result shows.
    const std::vector<render::ScreenPass::Command>& Draw(render::Font* font = nullptr) {
        pass.Begin(540, 960);
        UiPass::Record(engine.scenes(), pass, font);
        return pass.commands();
    }
    render::ScreenPass pass;
};

TEST_F(DrawTest, GraphicsDrawInHierarchyOrderAsTheKindTheyAreInPixels) {
    GameObject* back = Target("Back", {0, 0}, {1, 1});
    back->GetComponent<Image>()->SetColor({0.2f, 0.4f, 0.8f, 1});
    GameObject* card = Target("Card", {0.25f, 0.25f}, {0.75f, 0.75f}, back);
    card->GetComponent<Image>()->SetCornerRadius(40);
    GameObject* icon = Target("Icon", {0, 0}, {0.5f, 0.5f}, card);
    // Two by two pixels at four bytes each make the 16 bytes.
    auto texture = render::Texture::FromPixels("dot", 2, 2, std::vector<std::uint8_t>(16, 255));
    ASSERT_TRUE(texture);
    icon->GetComponent<Image>()->SetSprite(AssetRef<render::Texture>("asset:texture/dot", texture));
    Target("Hidden", {0, 0}, {1, 1})->SetActive(false);
    GameObject* faded = Target("Faded", {0, 0}, {1, 1});
    faded->AddComponent<CanvasGroup>()->SetAlpha(0);
    GameObject* clear = Target("Clear", {0, 0}, {1, 1});
    clear->GetComponent<Image>()->SetColor({1, 1, 1, 0});  // a press area: caught, never drawn
    GameObject* top = Target("Top", {0, 0.9f}, {1, 1});

    // Back, Card, Icon and Top remain, parents before their children. Card covers the middle half
    // of 540 pixels, so it starts at 135 and is 270 wide; Icon takes half of that, 135. Top begins
    // at 0.9 of 960, which is 864.
    const auto& c = Draw();
    ASSERT_EQ(c.size(), 4u) << "inactive, faded-out and fully clear graphics draw nothing";
    EXPECT_EQ(c[0].kind, Kind::Rect);
    EXPECT_EQ(c[0].color, glm::vec4(0.2f, 0.4f, 0.8f, 1));
    EXPECT_EQ(c[1].kind, Kind::Rect);
    EXPECT_FLOAT_EQ(c[1].radius, 20.0f) << "40 canvas units at half scale";
    EXPECT_FLOAT_EQ(c[1].rect.x, 135.0f);
    EXPECT_FLOAT_EQ(c[1].rect.width, 270.0f);
    EXPECT_EQ(c[2].kind, Kind::Sprite);
    EXPECT_EQ(c[2].texture, texture.get());
    EXPECT_FLOAT_EQ(c[2].rect.width, 135.0f);
    EXPECT_FLOAT_EQ(c[3].rect.y, 864.0f);

    // Index 0 puts Top ahead of Back, so its command moves from last to first while the count
    // stays at four.
    top->transform().SetSiblingIndex(0);
    const auto& again = Draw();
    ASSERT_EQ(again.size(), 4u);
    EXPECT_FLOAT_EQ(again[0].rect.y, 864.0f) << "moved first among the canvas's children, drawn first";
}

TEST_F(DrawTest, ALabelLaysOutItsUtf8TextByAlignmentAtTheCanvasScale) {
    GameObject* go = Panel("Title", {0, 0.8f}, {1, 1});
    auto* label = go->AddComponent<Text>();
    label->SetText("УРОВЕНЬ 1");
    label->SetFontSize(80);
    label->SetColor({1, 0.9f, 0.2f, 1});
    label->SetAlignment(TextAnchor::UpperRight);
    EXPECT_TRUE(Draw().empty()) << "no font: skipped, not a crash";

    std::string error;
    // The test needs this font file on the machine; if it can't be loaded, the assertion stops
    // here and prints the loader's message.
    auto font = render::Font::Load("/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf", &error);
    ASSERT_TRUE(font) << error;
    const auto& c = Draw(font.get());
    ASSERT_EQ(c.size(), 1u);
    EXPECT_EQ(c[0].kind, Kind::Text);
    EXPECT_EQ(c[0].text, "УРОВЕНЬ 1");
    // Font size is in canvas units too, so 80 becomes 40 pixels. The label's rectangle starts at
    // 0.8 of 960, which is 768.
    EXPECT_FLOAT_EQ(c[0].style.size, 40.0f);
    EXPECT_EQ(c[0].style.hAlign, render::HAlign::Right);
    EXPECT_EQ(c[0].style.vAlign, render::VAlign::Top);
    EXPECT_FLOAT_EQ(c[0].rect.y, 768.0f);
    EXPECT_EQ(c[0].color, glm::vec4(1, 0.9f, 0.2f, 1));
}

}  // namespace
}  // namespace jw::ui::test
