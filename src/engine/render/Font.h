#pragma once
// A TrueType font turned into a signed-distance glyph atlas, and the text layout that both world
// labels and the 2D pass use. Common Latin and Cyrillic glyphs are baked when the font loads; any
// other code point is added to the atlas the first time a string needs it (the atlas version then
// moves on and the renderer re-uploads it). Works without GL, so layout can be measured headless.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include <glm/glm.hpp>

#include "engine/render/Serial.h"

namespace jw::render {

enum class HAlign { Left, Center, Right };
enum class VAlign { Top, Middle, Bottom, Baseline };

struct TextStyle {
    float size = 32.0f;  // line height from descender to ascender, in output units
    HAlign hAlign = HAlign::Left;
    VAlign vAlign = VAlign::Baseline;
    float maxWidth = 0.0f;  // wrap at spaces beyond this width; 0 = no wrapping
    float lineSpacing = 1.0f;
};

// One glyph's quad in layout space (y up, origin at the anchor) and its place in the atlas.
struct GlyphQuad {
    glm::vec2 min{0.0f};
    glm::vec2 max{0.0f};
    glm::vec2 uvMin{0.0f};
    glm::vec2 uvMax{0.0f};
};

struct TextLayout {
    std::vector<GlyphQuad> quads;
    glm::vec2 size{0.0f};  // width of the widest line, height of the block
    int lineCount = 0;
};

class Font {
public:
    static constexpr const char* kAssetKind = "font";
    static constexpr int kBakeSize = 48;  // pixel height the distance field is computed at
    static constexpr int kPadding = 6;    // distance field reach in atlas pixels

    static std::shared_ptr<Font> Load(const std::string& path, std::string* error = nullptr);
    static std::shared_ptr<Font> FromMemory(std::string name, std::vector<unsigned char> ttf,
                                            std::string* error = nullptr);
    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    const std::string& name() const { return _name; }

    TextLayout Layout(std::string_view utf8, const TextStyle& style);
    glm::vec2 Measure(std::string_view utf8, float size, float maxWidth = 0.0f);
    float Ascent(float size) const { return _ascent * size / kBakeSize; }
    float Descent(float size) const { return _descent * size / kBakeSize; }  // negative
    float LineHeight(float size) const { return _lineHeight * size / kBakeSize; }
    bool HasGlyph(char32_t codepoint) const;

    int atlasWidth() const { return _atlasWidth; }
    int atlasHeight() const { return _atlasHeight; }
    // Row 0 is the first row of the buffer; the quads' uvs already account for the orientation.
    const std::vector<std::uint8_t>& atlasPixels() const { return _atlas; }
    std::uint64_t serial() const { return _serial; }
    std::uint64_t atlasVersion() const { return _atlasVersion; }
    std::size_t glyphCount() const { return _glyphs.size(); }

private:
    Font();
    struct Glyph {
        int x = 0, y = 0, w = 0, h = 0;  // atlas rectangle (top-down packing coordinates)
        float xoff = 0, yoff = 0;        // bitmap offset from the pen, baked pixels, y down
        float advance = 0;               // baked pixels
        int index = 0;                   // font glyph index, for kerning
    };
    struct Impl;

    const Glyph& GlyphFor(char32_t codepoint);
    bool Bake(char32_t codepoint, Glyph& out);

    std::unique_ptr<Impl> _impl;
    std::string _name;
    float _ascent = 0, _descent = 0, _lineHeight = 0;
    std::unordered_map<char32_t, Glyph> _glyphs;
    int _atlasWidth = 1024;
    int _atlasHeight = 2048;
    std::vector<std::uint8_t> _atlas;
    std::uint64_t _serial = NextSerial();
    std::uint64_t _atlasVersion = 1;
};

}  // namespace jw::render
