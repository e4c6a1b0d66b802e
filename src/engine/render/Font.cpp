/*
 * Parses a font with stb_truetype, packs its glyphs as distance fields into one atlas and lays
 * text out as textured quads. Load passes the file's bytes to FromMemory, which warms the cache
 * through GlyphFor; GlyphFor stores what Bake produces. Layout asks GlyphFor for each character,
 * so laying out or measuring text can itself add to the atlas and move its version on. Metrics
 * stay in baked pixels until Layout scales them.
 */
#include "engine/render/Font.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>

#define STBRP_STATIC
#define STB_RECT_PACK_IMPLEMENTATION
#include <stb_rect_pack.h>
#define STBTT_STATIC
#define STB_TRUETYPE_IMPLEMENTATION
#include <stb_truetype.h>

#include "engine/render/Utf8.h"

namespace jw::render {

// The font info points into ttf and the packer into nodes, so neither vector may be resized or
// replaced once FromMemory has set them up.
struct Font::Impl {
    std::vector<unsigned char> ttf;
    stbtt_fontinfo info{};
    stbrp_context pack{};
    std::vector<stbrp_node> nodes;
    float scale = 1.0f;
};

namespace {

// Baked when a font loads: ASCII, Latin-1, Cyrillic and the punctuation game texts use.
constexpr char32_t kPreload[][2] = {
    {0x20, 0x7E},     {0xA0, 0xFF},     {0x400, 0x45F},   {0x2013, 0x2014}, {0x2018, 0x201E},
    {0x2022, 0x2022}, {0x2026, 0x2026}, {0x20AC, 0x20AC}, {0xFFFD, 0xFFFD},
};

}  // namespace

Font::Font() : _impl(std::make_unique<Impl>()) {}
// Defined here because unique_ptr needs the complete Impl to delete it.
Font::~Font() = default;

std::shared_ptr<Font> Font::Load(const std::string& path, std::string* error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        if (error) *error = path + ": font file cannot be opened";
        return nullptr;
    }
    std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return FromMemory(path, std::move(bytes), error);
}

std::shared_ptr<Font> Font::FromMemory(std::string name, std::vector<unsigned char> ttf, std::string* error) {
    std::shared_ptr<Font> font(new Font());
    Impl& impl = *font->_impl;
    impl.ttf = std::move(ttf);
    // Data shorter than 12 bytes never reaches stb; the -1 makes it fail like any unrecognised
    // font.
    const int offset = impl.ttf.size() >= 12 ? stbtt_GetFontOffsetForIndex(impl.ttf.data(), 0) : -1;
    if (offset < 0 || !stbtt_InitFont(&impl.info, impl.ttf.data(), offset)) {
        if (error) *error = name + ": not a TrueType font";
        return nullptr;
    }
    font->_name = std::move(name);
    // The scale makes ascent minus descent span kBakeSize. With 1600 and -400 font units it is 48
    // / 2000 = 0.024, giving an ascent of 38.4 and a descent of -9.6 baked pixels.
    impl.scale = stbtt_ScaleForPixelHeight(&impl.info, static_cast<float>(kBakeSize));
    int ascent = 0, descent = 0, gap = 0;
    stbtt_GetFontVMetrics(&impl.info, &ascent, &descent, &gap);
    font->_ascent = static_cast<float>(ascent) * impl.scale;
    font->_descent = static_cast<float>(descent) * impl.scale;
    font->_lineHeight = static_cast<float>(ascent - descent + gap) * impl.scale;

    font->_atlas.assign(static_cast<std::size_t>(font->_atlasWidth) * font->_atlasHeight, 0);
    // One node per atlas column lets stb_rect_pack work at full precision without running out of
    // nodes.
    impl.nodes.resize(static_cast<std::size_t>(font->_atlasWidth));
    stbrp_init_target(&impl.pack, font->_atlasWidth, font->_atlasHeight, impl.nodes.data(),
                      static_cast<int>(impl.nodes.size()));
    for (const auto& range : kPreload) {
        for (char32_t cp = range[0]; cp <= range[1]; ++cp) font->GlyphFor(cp);
    }
    return font;
}

bool Font::HasGlyph(char32_t codepoint) const {
    // Asks the font, not the atlas, so it can be true for a glyph that found no room.
    return stbtt_FindGlyphIndex(&_impl->info, static_cast<int>(codepoint)) != 0;
}

bool Font::Bake(char32_t codepoint, Glyph& out) {
    Impl& impl = *_impl;
    const int index = stbtt_FindGlyphIndex(&impl.info, static_cast<int>(codepoint));
    // Index 0 is the font's missing-glyph shape, so it counts as unknown unless code point 0
    // itself was asked for.
    if (index == 0 && codepoint != 0) return false;
    int advance = 0, bearing = 0;
    stbtt_GetGlyphHMetrics(&impl.info, index, &advance, &bearing);
    out.index = index;
    out.advance = static_cast<float>(advance) * impl.scale;
    int w = 0, h = 0, xoff = 0, yoff = 0;
    // The outline is stored as 128 and the value changes by 128 / 6, about 21.3, per pixel, so it
    // falls to 0 six pixels outside the shape.
    unsigned char* sdf =
        stbtt_GetGlyphSDF(&impl.info, impl.scale, index, kPadding, 128, 128.0f / kPadding, &w, &h, &xoff, &yoff);
    if (!sdf) return true;  // blank glyph (space): advance only
    stbrp_rect rect{};
    // The extra column and row stay empty, so neighbouring glyphs never touch in the atlas.
    rect.w = w + 1;
    rect.h = h + 1;
    stbrp_pack_rects(&impl.pack, &rect, 1);
    if (!rect.was_packed) {
        stbtt_FreeSDF(sdf, nullptr);
        return false;
    }
    for (int row = 0; row < h; ++row) {
        std::copy_n(sdf + static_cast<std::ptrdiff_t>(row) * w, w,
                    _atlas.begin() + static_cast<std::ptrdiff_t>(rect.y + row) * _atlasWidth + rect.x);
    }
    stbtt_FreeSDF(sdf, nullptr);
    out.x = rect.x;
    out.y = rect.y;
    out.w = w;
    out.h = h;
    out.xoff = static_cast<float>(xoff);
    out.yoff = static_cast<float>(yoff);
    // Moves on only when pixels were written; a blank glyph returns earlier and causes no upload.
    ++_atlasVersion;
    return true;
}

// The returned reference survives later insertions, because unordered_map does not move its
// elements when it grows.
const Font::Glyph& Font::GlyphFor(char32_t codepoint) {
    auto it = _glyphs.find(codepoint);
    if (it != _glyphs.end()) return it->second;
    Glyph glyph;
    if (Bake(codepoint, glyph)) return _glyphs.emplace(codepoint, glyph).first->second;
    // Unknown to the font or no room left: show the replacement mark instead, and remember that
    // so the same code point does not retry every frame.
    const char32_t fallback = codepoint == U'\uFFFD' ? U'?' : U'\uFFFD';
    // The chain ends after two steps: an unknown letter tries U+FFFD, that tries '?', and a
    // missing '?' becomes an empty glyph with no advance. The copy keeps the substitute's index,
    // so kerning matches the shape shown.
    const Glyph substitute = codepoint == U'?' ? Glyph{} : GlyphFor(fallback);
    return _glyphs.emplace(codepoint, substitute).first->second;
}

TextLayout Font::Layout(std::string_view utf8, const TextStyle& style) {
    TextLayout layout;
    // Converts baked pixels to output units. At size 24, k is 0.5, so a maxWidth of 100 becomes a
    // wrap width of 200 baked pixels.
    const float k = style.size / static_cast<float>(kBakeSize);
    if (k <= 0.0f) return layout;
    const float wrapWidth = style.maxWidth > 0.0f ? style.maxWidth / k : 0.0f;

    auto advanceOf = [&](char32_t cp) {
        if (cp == U'\t') return GlyphFor(U' ').advance * 4.0f;
        return GlyphFor(cp).advance;
    };
    auto widthOf = [&](const std::vector<char32_t>& line) {
        float w = 0.0f;
        int previous = -1;
        for (char32_t cp : line) {
            const Glyph& g = GlyphFor(cp);
            if (previous >= 0)
                w += static_cast<float>(stbtt_GetGlyphKernAdvance(&_impl->info, previous, g.index)) * _impl->scale;
            w += advanceOf(cp);
            previous = g.index;
        }
        return w;
    };

    // Starting with one line means empty text still measures one line high, and lines.size() - 1
    // below cannot wrap around.
    std::vector<std::vector<char32_t>> lines(1);
    for (char32_t cp : DecodeUtf8(utf8)) {
        if (cp == U'\r') continue;
        if (cp == U'\n') {
            lines.emplace_back();
            continue;
        }
        auto& line = lines.back();
        line.push_back(cp);
        // A space never triggers a wrap, so trailing spaces may hang past the limit. A lone
        // character stays put even when too wide; otherwise it would be pushed on to a new line
        // for nothing.
        if (wrapWidth > 0.0f && cp != U' ' && line.size() > 1 && widthOf(line) > wrapWidth) {
            // Breaks at the last space and drops it: "big cat" overflowing at the t becomes "big"
            // and "cat". Without a space only the newest character moves down, so "abcd" becomes
            // "abc" and "d".
            auto space = std::find(line.rbegin(), line.rend(), U' ');
            std::vector<char32_t> rest;
            if (space != line.rend()) {
                const auto at = space.base() - 1;  // the space itself
                rest.assign(at + 1, line.end());
                line.erase(at, line.end());
            } else {
                rest.push_back(line.back());
                line.pop_back();
            }
            lines.push_back(std::move(rest));
        }
    }

    const float lineStep = _lineHeight * style.lineSpacing;
    // Line spacing applies only between baselines. With ascent 38.4, descent -9.6 and a step of
    // 48, two lines are 96 high; Middle then puts the first baseline at 9.6, and the block runs
    // from 48 down to -48.
    const float blockHeight = (_ascent - _descent) + lineStep * static_cast<float>(lines.size() - 1);
    float baseline = 0.0f;
    switch (style.vAlign) {
        case VAlign::Top:
            baseline = -_ascent;
            break;
        case VAlign::Middle:
            baseline = -_ascent + blockHeight * 0.5f;
            break;
        case VAlign::Bottom:
            baseline = -_ascent + blockHeight;
            break;
        case VAlign::Baseline:
            baseline = 0.0f;
            break;
    }
    const float invW = 1.0f / static_cast<float>(_atlasWidth);
    const float invH = 1.0f / static_cast<float>(_atlasHeight);
    float widest = 0.0f;
    for (const auto& line : lines) {
        const float width = widthOf(line);
        widest = std::max(widest, width);
        float pen = 0.0f;
        if (style.hAlign == HAlign::Center) pen = -width * 0.5f;
        else if (style.hAlign == HAlign::Right) pen = -width;
        int previous = -1;
        for (char32_t cp : line) {
            const Glyph& g = GlyphFor(cp);
            if (previous >= 0)
                pen += static_cast<float>(stbtt_GetGlyphKernAdvance(&_impl->info, previous, g.index)) * _impl->scale;
            // Blank glyphs add no quad but still move the pen.
            if (g.w > 0 && g.h > 0) {
                GlyphQuad q;
                // yoff runs downwards from the baseline to the bitmap's top, so it is subtracted.
                // With baseline 0, yoff -30 and h 36, the quad spans -6 to 30 before scaling.
                q.min = glm::vec2(pen + g.xoff, baseline - (g.yoff + static_cast<float>(g.h))) * k;
                q.max = glm::vec2(pen + g.xoff + static_cast<float>(g.w), baseline - g.yoff) * k;
                // Packed rows run top-down in the buffer, so the quad's top samples the lower v.
                q.uvMin = glm::vec2(static_cast<float>(g.x) * invW, static_cast<float>(g.y + g.h) * invH);
                q.uvMax = glm::vec2(static_cast<float>(g.x + g.w) * invW, static_cast<float>(g.y) * invH);
                layout.quads.push_back(q);
            }
            pen += advanceOf(cp);
            previous = g.index;
        }
        baseline -= lineStep;
    }
    layout.size = glm::vec2(widest, blockHeight) * k;
    layout.lineCount = static_cast<int>(lines.size());
    return layout;
}

glm::vec2 Font::Measure(std::string_view utf8, float size, float maxWidth) {
    TextStyle style;
    style.size = size;
    style.maxWidth = maxWidth;
    // Runs the full layout and discards the quads, so the result agrees with what Layout would
    // place.
    return Layout(utf8, style).size;
}

}  // namespace jw::render
