/*
 * Checks the text path from bytes to recorded draw commands, without a GL context. UTF-8 decoding
 * comes first, then font loading and layout, then the command list that a screen pass builds from
 * fills, sprites and text. The layout and screen pass tests share one real font, while the loading
 * test feeds bad input and reads the error text.
 */
#include <gtest/gtest.h>

#include "engine/render/Font.h"
#include "engine/render/ScreenPass.h"
#include "engine/render/Texture.h"
#include "engine/render/Utf8.h"

namespace jw::render::testing {
namespace {

// Loaded on the first call and kept for the process. A failed load is kept too, as null, so each
// caller asserts on the pointer before using it.
std::shared_ptr<Font> Bold() {
    static std::shared_ptr<Font> font = Font::Load("/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf");
    return font;
}

TEST(Utf8, DecodesLatinCyrillicAndReplacesBrokenBytes) {
    EXPECT_EQ(DecodeUtf8("Aж€"), (std::vector<char32_t>{U'A', U'ж', U'€'}));
    // The first literal is split in two because "\x80A" would be read as a single hex escape.
    // Bytes that form no valid sequence give one U+FFFD each, so C0 AF gives two and ED A0 80
    // gives three.
    const struct {
        const char* name;
        std::string bytes;
        std::vector<char32_t> expected;
    } broken[] = {
        {"stray continuation",
         "\x80"
         "A",
         {U'\uFFFD', U'A'}},
        {"truncated at the end", "A\xD0", {U'A', U'\uFFFD'}},
        {"overlong slash", "\xC0\xAF", {U'\uFFFD', U'\uFFFD'}},
        {"surrogate", "\xED\xA0\x80", {U'\uFFFD', U'\uFFFD', U'\uFFFD'}},
    };
    for (const auto& c : broken) EXPECT_EQ(DecodeUtf8(c.bytes), c.expected) << c.name;
}

TEST(Font, MissingOrBrokenFileIsRefusedWithItsName) {
    std::string error;
    EXPECT_EQ(Font::Load("/no/such/font.ttf", &error), nullptr);
    EXPECT_NE(error.find("/no/such/font.ttf"), std::string::npos);
    EXPECT_EQ(Font::FromMemory("junk.ttf", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13}, &error), nullptr);
    EXPECT_NE(error.find("junk.ttf"), std::string::npos);
}

TEST(Font, AlignsWrapsAndCoversCyrillic) {
    auto font = Bold();
    ASSERT_NE(font, nullptr);
    EXPECT_TRUE(font->HasGlyph(U'Ж'));

    TextStyle centred;
    centred.size = 40.0f;
    centred.hAlign = HAlign::Center;
    centred.vAlign = VAlign::Middle;
    const TextLayout layout = font->Layout("СЛОВО WORD", centred);
    ASSERT_EQ(layout.quads.size(), 9u);  // the space has no quad
    // The bounds start inverted, so the first quad replaces all four.
    float left = 1e9f, right = -1e9f, bottom = 1e9f, top = -1e9f;
    for (const auto& q : layout.quads) {
        left = std::min(left, q.min.x);
        right = std::max(right, q.max.x);
        bottom = std::min(bottom, q.min.y);
        top = std::max(top, q.max.y);
    }
    EXPECT_NEAR(left, -right, 3.0f) << "centred about the anchor";
    EXPECT_NEAR(bottom, -top, 8.0f) << "capitals sit about the middle";

    TextStyle wrapped;
    wrapped.size = 40.0f;
    // One unit of slack lets a single LEVEL fit, while two with a space do not, hence three lines.
    wrapped.maxWidth = font->Measure("LEVEL", 40.0f).x + 1.0f;
    const TextLayout lines = font->Layout("LEVEL LEVEL LEVEL", wrapped);
    EXPECT_EQ(lines.lineCount, 3);
    EXPECT_LE(lines.size.x, wrapped.maxWidth);
    // Any byte sequence lays out; unknown characters show a mark instead of vanishing.
    EXPECT_FALSE(font->Layout("\xFF\xFE", wrapped).quads.empty());
}

TEST(ScreenPass, RecordsInCallOrderWithNestedClips) {
    auto font = Bold();
    ASSERT_NE(font, nullptr);
    auto texture = Texture::FromPixels("dot", 1, 1, {255, 255, 255, 255});
    ScreenPass pass;
    pass.Begin(540, 960);
    pass.FillRect({0, 0, 540, 960}, {0, 0, 0, 1});
    pass.PushClip({10, 10, 100, 100});
    // The outer clip spans x 10 to 110 and this one 50 to 250, so they share 50 to 110, the width
    // of 60 expected below.
    pass.PushClip({50, 50, 200, 200});
    pass.FillRoundedRect({60, 60, 40, 40}, 8.0f, {1, 0, 0, 1});
    pass.PopClip();
    pass.DrawSprite({0, 0, 32, 32}, *texture, {1, 1, 1, 0.5f});
    pass.PopClip();
    pass.DrawText(*font, "OK", {0, 0, 100, 40}, TextStyle{}, {1, 1, 1, 1});
    pass.DrawText(*font, "", {0, 0, 100, 40}, TextStyle{}, {1, 1, 1, 1});

    const auto& c = pass.commands();
    ASSERT_EQ(c.size(), 4u) << "empty text records nothing";
    EXPECT_EQ(c[0].kind, ScreenPass::Kind::Rect);
    EXPECT_FALSE(c[0].clip.has_value());
    ASSERT_TRUE(c[1].clip.has_value());
    EXPECT_EQ(c[1].clip->x, 50.0f);
    EXPECT_EQ(c[1].clip->width, 60.0f) << "the inner clip is cut to the outer one";
    EXPECT_EQ(c[2].kind, ScreenPass::Kind::Sprite);
    // Popping the inner clip brings back the outer one whole, 100 wide.
    EXPECT_EQ(c[2].clip->width, 100.0f);
    EXPECT_EQ(c[3].kind, ScreenPass::Kind::Text);
    EXPECT_FALSE(c[3].clip.has_value());

    pass.Begin(540, 960);
    EXPECT_TRUE(pass.commands().empty());
}

}  // namespace
}  // namespace jw::render::testing
