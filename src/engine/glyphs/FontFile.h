#pragma once
// A TrueType file held in memory, from which glyph outlines are read and flattened into polygons.
// Curves become chords no further than `flatness` from the curve, so big bowls get more points
// than tight turns need and straight strokes get none.

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/glyphs/Outline.h"

struct stbtt_fontinfo;

namespace jw::glyphs {

class FontFile {
public:
    // Throws std::runtime_error naming the file when it cannot be read or is not a font.
    explicit FontFile(const std::string& path);
    ~FontFile();
    FontFile(const FontFile&) = delete;
    FontFile& operator=(const FontFile&) = delete;

    // The font maps the character to an outline that lies inside the file.
    bool HasGlyph(char32_t codepoint) const;
    // Height of the glyph's bounding box in font units (e.g. of 'H', for the cap height).
    float GlyphHeight(char32_t codepoint) const;
    // The outline scaled by `scale` (font units to letter units), not yet oriented or centred;
    // empty when the font has no such glyph.
    // `cornerDegrees`: where two font segments meet at a sharper turn, the point is marked sharp.
    Outline GlyphOutline(char32_t codepoint, float scale, float flatness, float cornerDegrees) const;

    const std::string& path() const { return _path; }

private:
    bool GlyphInFile(int glyph) const;

    std::string _path;
    std::vector<unsigned char> _data;
    std::unique_ptr<stbtt_fontinfo> _info;
    std::pair<std::size_t, std::size_t> _glyf{0, 0};  // offset and length of the outline table
    std::size_t _loca = 0;
};

}  // namespace jw::glyphs
