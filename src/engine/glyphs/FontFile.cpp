/*
 * Reads a TrueType file into memory and turns its glyphs into closed outlines made of points. The
 * constructor checks the table directory and table sizes first and only then lets stb_truetype
 * parse the bytes. GlyphOutline collects the drawing commands of a glyph into one list of segments
 * per contour, and FlattenContour samples these into points and marks the sharp corners. Glyph
 * queries pass through HasGlyph, so a character that is absent or whose data lies outside the
 * 'glyf' table gives an empty result.
 */
#include "engine/glyphs/FontFile.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <map>
#include <stdexcept>

// The implementation stays private to this file (static functions), so another module that
// compiles stb_truetype for its own use cannot clash with ours at link time.
#define STBTT_STATIC
#define STB_TRUETYPE_IMPLEMENTATION
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wshadow"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#include <stb_truetype.h>
#pragma GCC diagnostic pop

namespace jw::glyphs {
namespace {

// One piece of a contour as the font stores it: a line, a quadratic or a cubic curve.
struct Segment {
    int kind = STBTT_vline;
    glm::vec2 p0, c0, c1, p1;

    // Direction in which the segment leaves p0, not normalized. A control point lying on p0 gives
    // no direction, so the next distinct point is used; EndTangent does the same from p1
    // backwards.
    glm::vec2 StartTangent() const {
        if (kind != STBTT_vline) {
            if (glm::distance(c0, p0) > 1e-6f) return c0 - p0;
            if (kind == STBTT_vcubic && glm::distance(c1, p0) > 1e-6f) return c1 - p0;
        }
        return p1 - p0;
    }
    glm::vec2 EndTangent() const {
        if (kind == STBTT_vcurve && glm::distance(p1, c0) > 1e-6f) return p1 - c0;
        if (kind == STBTT_vcubic) {
            if (glm::distance(p1, c1) > 1e-6f) return p1 - c1;
            if (glm::distance(p1, c0) > 1e-6f) return p1 - c0;
        }
        return p1 - p0;
    }
    // Points from p0 (included) towards p1 (excluded).
    void Flatten(float flatness, std::vector<glm::vec2>& out) const {
        out.push_back(p0);
        int n = 1;
        if (kind == STBTT_vcurve) {
            // The chord error of a parameter step dt is |p0 - 2c + p1| dt^2 / 4.
            const float bend = glm::length(p0 - 2.0f * c0 + p1);
            // Solving that error for dt = 1/n gives n = sqrt(bend / (4 * flatness)), so flatness
            // must be above zero. With bend 20 and flatness 0.5 this is sqrt(10), rounded up to 4
            // steps.
            n = std::max(1, int(std::ceil(std::sqrt(bend / (4.0f * flatness)))));
        } else if (kind == STBTT_vcubic) {
            // A cubic's second derivative runs linearly between its two end values, so the larger
            // one bounds the whole curve. The chord error is then at most bend * dt^2 / 8.
            const float bend = 6.0f * std::max(glm::length(p0 - 2.0f * c0 + c1), glm::length(c0 - 2.0f * c1 + p1));
            n = std::max(1, int(std::ceil(std::sqrt(bend / (8.0f * flatness)))));
        }
        // The cap limits the point count, so a strongly bent curve with a very small flatness may
        // exceed the requested error.
        n = std::min(n, 64);
        // p1 is left out because the next segment adds it as its own p0; a closed contour thus
        // holds no point twice at the joins. A line has n = 1 and adds no inner points.
        for (int i = 1; i < n; ++i) {
            const float t = float(i) / float(n);
            const float u = 1.0f - t;
            if (kind == STBTT_vcurve) {
                out.push_back(u * u * p0 + 2.0f * u * t * c0 + t * t * p1);
            } else {
                out.push_back(u * u * u * p0 + 3.0f * u * u * t * c0 + 3.0f * u * t * t * c1 + t * t * t * p1);
            }
        }
    }
};

// Font files store numbers with the high byte first: bytes 1 and 2 give 258. Reads past the end
// yield 0.
std::uint32_t Read16(const std::vector<unsigned char>& d, std::size_t at) {
    return at + 2 <= d.size() ? (std::uint32_t(d[at]) << 8) | d[at + 1] : 0;
}
std::uint32_t Read32(const std::vector<unsigned char>& d, std::size_t at) {
    return at + 4 <= d.size() ? (Read16(d, at) << 16) | Read16(d, at + 2) : 0;
}

struct TableSpan {
    std::size_t offset = 0;
    std::size_t length = 0;
};

// stb_truetype trusts every offset in the file. Before handing the bytes over, check that the
// table directory and the tables we rely on stay inside the file, so that a truncated or
// damaged font is refused with a message instead of read out of bounds.
std::map<std::string, TableSpan> CheckTables(const std::vector<unsigned char>& d, const std::string& path) {
    auto fail = [&](const std::string& what) { return std::runtime_error("font '" + path + "': " + what); };
    const std::uint32_t version = Read32(d, 0);
    if (version == 0x4F54544Fu) throw fail("CFF outlines ('OTTO'); a TrueType font with a glyf table was expected");
    if (version != 0x00010000u && version != 0x74727565u) throw fail("not a TrueType font (unknown sfnt version)");
    const std::uint32_t tables = Read16(d, 4);
    // A 12-byte header is followed by 16 bytes per table, so 10 tables need 172 bytes. Passing
    // this check keeps the record reads in the loop below inside the file.
    if (12 + std::size_t(tables) * 16 > d.size()) throw fail("table directory runs past the end of the file");
    std::map<std::string, TableSpan> spans;
    for (std::uint32_t t = 0; t < tables; ++t) {
        const std::size_t record = 12 + std::size_t(t) * 16;
        const std::string tag(reinterpret_cast<const char*>(&d[record]), 4);
        const TableSpan span{Read32(d, record + 8), Read32(d, record + 12)};
        // The offset is tested first so that the subtraction cannot wrap around. In a file of 1000
        // bytes, offset 900 leaves room for 100, and a length of 200 is refused.
        if (span.offset > d.size() || span.length > d.size() - span.offset) {
            throw fail("table '" + tag + "' runs past the end of the file");
        }
        spans[tag] = span;
    }
    for (const char* needed : {"cmap", "glyf", "loca", "head", "hhea", "hmtx", "maxp"}) {
        if (!spans.count(needed)) throw fail(std::string("no '") + needed + "' table");
    }
    // These minimum lengths cover the fields read just below, at 'maxp' + 4 and 'head' + 50.
    if (spans["head"].length < 54 || spans["maxp"].length < 6 || spans["cmap"].length < 4) {
        throw fail("'head', 'maxp' or 'cmap' table too short");
    }
    const std::uint32_t glyphs = Read16(d, spans["maxp"].offset + 4);
    const bool longOffsets = Read16(d, spans["head"].offset + 50) != 0;
    // 'loca' has one entry more than there are glyphs, because a glyph ends where the next begins:
    // 100 glyphs need 202 bytes with short offsets and 404 with long ones.
    if (spans["loca"].length < (std::size_t(glyphs) + 1) * (longOffsets ? 4 : 2)) {
        throw fail("'loca' table shorter than the glyph count in 'maxp'");
    }
    return spans;
}

bool TurnsSharply(glm::vec2 in, glm::vec2 out, float cornerDegrees) {
    const float li = glm::length(in);
    const float lo = glm::length(out);
    // Without a direction on one side the angle is undefined, and the point is treated as a
    // corner.
    if (li <= 0.0f || lo <= 0.0f) return true;
    const float cosAngle = glm::dot(in, out) / (li * lo);
    // The cosine falls as the angle grows, so "less than" means a sharper turn: with a limit of 30
    // degrees, a turn of 45 gives 0.707 < 0.866 and counts as a corner.
    return cosAngle < std::cos(glm::radians(cornerDegrees));
}

OutlineContour FlattenContour(const std::vector<Segment>& segments, float flatness, float cornerDegrees) {
    OutlineContour contour;
    for (std::size_t s = 0; s < segments.size(); ++s) {
        const Segment& prev = segments[(s + segments.size() - 1) % segments.size()];
        const std::size_t first = contour.points.size();
        segments[s].Flatten(flatness, contour.points);
        contour.sharp.resize(contour.points.size(), false);
        // Only the joint where a segment starts can be a corner; its sampled inner points stay
        // smooth. The first segment is compared with the last, since the contour is closed.
        contour.sharp[first] = TurnsSharply(prev.EndTangent(), segments[s].StartTangent(), cornerDegrees);
    }
    return contour;
}

}  // namespace

FontFile::FontFile(const std::string& path) : _path(path), _info(std::make_unique<stbtt_fontinfo>()) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("font '" + path + "': cannot open the file");
    _data.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    if (_data.size() < 12) throw std::runtime_error("font '" + path + "': file too short to be a TrueType font");
    const auto tables = CheckTables(_data, path);
    _glyf = {tables.at("glyf").offset, tables.at("glyf").length};
    _loca = tables.at("loca").offset;
    // stb_truetype keeps a pointer into _data instead of copying it, so the buffer must not be
    // resized or replaced after this call.
    if (!stbtt_InitFont(_info.get(), _data.data(), 0)) {
        throw std::runtime_error("font '" + path + "': no Unicode character map stb_truetype can read");
    }
}

bool FontFile::GlyphInFile(int glyph) const {
    // Mirrors how stb_truetype finds a glyph's outline, with the bounds it does not check.
    if (glyph < 0 || glyph >= _info->numGlyphs) return false;
    std::size_t from = 0, to = 0;
    if (_info->indexToLocFormat == 0) {
        // The short format stores half the byte offset: a stored 150 means byte 300. The entry
        // after the glyph's own gives its end.
        from = std::size_t(Read16(_data, _loca + std::size_t(glyph) * 2)) * 2;
        to = std::size_t(Read16(_data, _loca + std::size_t(glyph) * 2 + 2)) * 2;
    } else {
        from = Read32(_data, _loca + std::size_t(glyph) * 4);
        to = Read32(_data, _loca + std::size_t(glyph) * 4 + 4);
    }
    // Equal offsets are accepted: they mark a glyph without an outline, such as a space.
    return from <= to && to <= _glyf.second;
}

FontFile::~FontFile() = default;

bool FontFile::HasGlyph(char32_t codepoint) const {
    const int glyph = stbtt_FindGlyphIndex(_info.get(), int(codepoint));
    return glyph != 0 && GlyphInFile(glyph);
}

// The result is in unscaled font units, unlike the points of GlyphOutline, and is 0 for a glyph
// with no outline.
float FontFile::GlyphHeight(char32_t codepoint) const {
    if (!HasGlyph(codepoint)) return 0.0f;
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    if (!stbtt_GetCodepointBox(_info.get(), int(codepoint), &x0, &y0, &x1, &y1)) return 0.0f;
    return float(y1 - y0);
}

Outline FontFile::GlyphOutline(char32_t codepoint, float scale, float flatness, float cornerDegrees) const {
    if (!HasGlyph(codepoint)) return {};
    stbtt_vertex* vertices = nullptr;
    const int count = stbtt_GetCodepointShape(_info.get(), int(codepoint), &vertices);
    std::vector<std::vector<Segment>> contours;
    glm::vec2 at(0.0f);
    glm::vec2 start(0.0f);
    // Adds the straight edge back to the start if the pen stopped elsewhere: lines from (0, 0) to
    // (4, 0) and (4, 3) get a third one. It must run before each move and once after the last
    // command.
    auto closeContour = [&] {
        if (!contours.empty() && !contours.back().empty() && glm::distance(at, start) > 1e-6f) {
            contours.back().push_back({STBTT_vline, at, at, start, start});
        }
    };
    for (int i = 0; i < count; ++i) {
        const stbtt_vertex& v = vertices[i];
        const glm::vec2 p = glm::vec2(float(v.x), float(v.y)) * scale;
        const glm::vec2 c0 = glm::vec2(float(v.cx), float(v.cy)) * scale;
        const glm::vec2 c1 = glm::vec2(float(v.cx1), float(v.cy1)) * scale;
        if (v.type == STBTT_vmove) {
            closeContour();
            contours.emplace_back();
            start = at = p;
            continue;
        }
        if (contours.empty()) contours.emplace_back();
        // Steps with no length are dropped, as they would repeat a point and could show up as a
        // false corner.
        if (glm::distance(at, p) > 1e-6f) {
            if (v.type == STBTT_vline) contours.back().push_back({STBTT_vline, at, at, p, p});
            else if (v.type == STBTT_vcurve) contours.back().push_back({STBTT_vcurve, at, c0, c0, p});
            else if (v.type == STBTT_vcubic) contours.back().push_back({STBTT_vcubic, at, c0, c1, p});
        }
        at = p;
    }
    closeContour();
    stbtt_FreeShape(_info.get(), vertices);

    Outline outline;
    for (const auto& segments : contours) {
        // A move with nothing drawn after it leaves an empty list, which is skipped here.
        if (segments.size() >= 2) outline.AddContour(FlattenContour(segments, flatness, cornerDegrees));
    }
    return outline;
}

}  // namespace jw::glyphs
