// icongen: draws the game's desktop icon, a jelly letter on a rounded tile, from the game's own font,
// at each size asked for. Writes DIR/hicolor/NxN/apps/jellyword.png, the layout desktop themes use.
//
// Everything is laid out in a 1024-unit square. The letter is a signed distance field made once at
// that scale; each size samples it, so edges stay sharp at 16 px and smooth at 512 px. The letter's
// rim is lit from the top left as a rounded bevel, which is what makes it read as jelly.
//
// Usage: icongen --font FONT.ttf --out DIR --sizes 16,32,... [--letter J]

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#define STB_TRUETYPE_IMPLEMENTATION
#include <stb_truetype.h>
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>

namespace {

namespace fs = std::filesystem;

constexpr float kUnits = 1024.0f;       // the layout square
constexpr float kPadding = 96.0f;       // distance the field reaches outside the letter (units)
constexpr float kLetterHeight = 0.54f;  // of the square, before the letter is swollen
constexpr float kSwell = 34.0f;         // the outline grown outward, which rounds its corners (units)

struct Color {
    float r, g, b, a;
};

Color Mix(Color x, Color y, float t) {
    return {x.r + (y.r - x.r) * t, x.g + (y.g - x.g) * t, x.b + (y.b - x.b) * t, x.a + (y.a - x.a) * t};
}
Color Hex(unsigned rgb) {
    return {((rgb >> 16) & 255) / 255.0f, ((rgb >> 8) & 255) / 255.0f, (rgb & 255) / 255.0f, 1.0f};
}
// Paints a straight colour over a premultiplied one with the given coverage.
void Over(Color& dst, Color src, float coverage) {
    const float a = std::clamp(src.a * coverage, 0.0f, 1.0f);
    dst = {src.r * a + dst.r * (1 - a), src.g * a + dst.g * (1 - a), src.b * a + dst.b * (1 - a), a + dst.a * (1 - a)};
}
float Smooth(float e0, float e1, float x) {
    const float t = std::clamp((x - e0) / (e1 - e0), 0.0f, 1.0f);
    return t * t * (3 - 2 * t);
}

// The letter's signed distance in layout units, positive inside.
class LetterField {
public:
    bool Build(const std::string& fontPath, int codepoint, std::string& error) {
        std::ifstream in(fontPath, std::ios::binary);
        _font.assign(std::istreambuf_iterator<char>(in), {});
        stbtt_fontinfo info;
        const int offset = _font.size() >= 12 ? stbtt_GetFontOffsetForIndex(_font.data(), 0) : -1;
        if (_font.empty() || offset < 0 || !stbtt_InitFont(&info, _font.data(), offset)) {
            error = fontPath + ": not a readable TrueType font";
            return false;
        }
        int x0, y0, x1, y1;
        if (!stbtt_GetCodepointBox(&info, codepoint, &x0, &y0, &x1, &y1)) {
            error = fontPath + ": has no outline for the letter";
            return false;
        }
        const float scale = kUnits * kLetterHeight / static_cast<float>(y1 - y0);
        const int pad = static_cast<int>(kPadding);
        int xoff, yoff;
        unsigned char* sdf =
            stbtt_GetCodepointSDF(&info, scale, codepoint, pad, 128, 127.0f / kPadding, &_w, &_h, &xoff, &yoff);
        if (!sdf) {
            error = fontPath + ": the letter's outline gives no distance field";
            return false;
        }
        _field.assign(sdf, sdf + _w * _h);
        stbtt_FreeSDF(sdf, nullptr);
        // Centre the outline's box (not the advance) in the square; the box in field pixels is
        // [x0*scale, x1*scale] x [-y1*scale, -y0*scale], y down, relative to the field's origin at (xoff, yoff).
        const float boxX = (x0 + x1) * 0.5f * scale;
        const float boxY = -(y0 + y1) * 0.5f * scale;
        _originX = kUnits * 0.5f - boxX + static_cast<float>(xoff);
        _originY = kUnits * 0.53f - boxY + static_cast<float>(yoff);
        return true;
    }

    // Bilinear, so distances are continuous between field pixels.
    float At(float x, float y) const {
        const float fx = x - _originX - 0.5f, fy = y - _originY - 0.5f;
        const int ix = static_cast<int>(std::floor(fx)), iy = static_cast<int>(std::floor(fy));
        const float tx = fx - ix, ty = fy - iy;
        auto raw = [&](int px, int py) {
            if (px < 0 || py < 0 || px >= _w || py >= _h) return -kPadding - kSwell;
            return (static_cast<float>(_field[py * _w + px]) - 128.0f) * kPadding / 127.0f;
        };
        const float top = raw(ix, iy) + (raw(ix + 1, iy) - raw(ix, iy)) * tx;
        const float bottom = raw(ix, iy + 1) + (raw(ix + 1, iy + 1) - raw(ix, iy + 1)) * tx;
        return top + (bottom - top) * ty + kSwell;
    }

private:
    std::vector<unsigned char> _font;
    std::vector<unsigned char> _field;
    int _w = 0, _h = 0;
    float _originX = 0, _originY = 0;
};

// Distance to the rounded tile, positive inside.
float TileDistance(float x, float y) {
    constexpr float half = kUnits * 0.44f, radius = kUnits * 0.2f;
    const float qx = std::abs(x - kUnits * 0.5f) - (half - radius);
    const float qy = std::abs(y - kUnits * 0.5f) - (half - radius);
    const float outside = std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f)) + std::min(std::max(qx, qy), 0.0f);
    return radius - outside;
}

// One sample of the icon at layout point (x, y); `pixel` is an output pixel's size in units, the
// width over which an edge blends.
Color Sample(const LetterField& letter, float x, float y, float pixel) {
    // The menu's colours: its sky's gradient and the title's J.
    const Color tileTop = Hex(0x456bfa), tileBottom = Hex(0xffa3d1);
    const Color jelly = Hex(0xff4d4d), jellyDeep = Hex(0xc4243a), rim = Hex(0x6e0d22);
    const Color shadow{0.12f, 0.05f, 0.30f, 0.40f}, white{1, 1, 1, 1};

    Color out{0, 0, 0, 0};
    const float tile = std::clamp(0.5f + TileDistance(x, y) / pixel, 0.0f, 1.0f);
    Over(out, Mix(tileTop, tileBottom, std::clamp((y - 60.0f) / 900.0f, 0.0f, 1.0f)), tile);

    // A soft shadow under the letter, kept on the tile.
    const float dropped = letter.At(x - 18.0f, y - 30.0f);
    Over(out, shadow, tile * Smooth(-40.0f, 20.0f, dropped));

    const float d = letter.At(x, y);
    const float coverage = std::clamp(0.5f + d / pixel, 0.0f, 1.0f);
    if (coverage <= 0.0f) return out;

    // The rim's slope faces away from the field's gradient; light comes from the top left.
    const float gx = letter.At(x + 2.0f, y) - letter.At(x - 2.0f, y);
    const float gy = letter.At(x, y + 2.0f) - letter.At(x, y - 2.0f);
    const float len = std::hypot(gx, gy);
    const float nx = len > 1e-4f ? -gx / len : 0.0f, ny = len > 1e-4f ? -gy / len : 0.0f;
    const float lit = -(nx * 0.6f + ny * 0.8f);  // dot with the direction toward the light
    constexpr float bevel = 70.0f;
    const float slope = 1.0f - Smooth(0.0f, bevel, d);  // 1 at the edge, 0 on the flat top

    Color body = Mix(jellyDeep, jelly, Smooth(0.0f, bevel * 1.4f, d));
    body = Mix(body, lit > 0 ? white : jellyDeep, std::abs(lit) * slope * (lit > 0 ? 0.35f : 0.5f));
    const float gloss = std::pow(std::max(lit, 0.0f), 6.0f) * Smooth(6.0f, 20.0f, d) * (1.0f - Smooth(28.0f, 46.0f, d));
    body = Mix(body, white, std::clamp(gloss * 0.9f, 0.0f, 1.0f));

    const float rimWidth = std::max(14.0f, pixel);
    Over(out, Mix(rim, body, Smooth(rimWidth * 0.5f, rimWidth, d)), coverage);
    return out;
}

bool WriteIcon(const LetterField& letter, int size, const fs::path& file, std::string& error) {
    constexpr int kSub = 4;  // 4x4 samples a pixel: the bevel's shading would shimmer at 16 px otherwise
    const float pixel = kUnits / static_cast<float>(size);
    std::vector<unsigned char> rgba(static_cast<std::size_t>(size) * size * 4);
    for (int py = 0; py < size; ++py) {
        for (int px = 0; px < size; ++px) {
            Color sum{0, 0, 0, 0};
            for (int sy = 0; sy < kSub; ++sy) {
                for (int sx = 0; sx < kSub; ++sx) {
                    const float x = (px + (sx + 0.5f) / kSub) * pixel, y = (py + (sy + 0.5f) / kSub) * pixel;
                    const Color c = Sample(letter, x, y, pixel);
                    sum = {sum.r + c.r, sum.g + c.g, sum.b + c.b, sum.a + c.a};
                }
            }
            constexpr float n = kSub * kSub;
            const float a = sum.a / n;
            unsigned char* p = &rgba[(static_cast<std::size_t>(py) * size + px) * 4];
            auto channel = [&](float premultiplied) {
                const float straight = a > 0 ? premultiplied / n / a : 0.0f;
                return static_cast<unsigned char>(std::lround(std::clamp(straight, 0.0f, 1.0f) * 255.0f));
            };
            p[0] = channel(sum.r);
            p[1] = channel(sum.g);
            p[2] = channel(sum.b);
            p[3] = static_cast<unsigned char>(std::lround(std::clamp(a, 0.0f, 1.0f) * 255.0f));
        }
    }
    std::error_code ec;
    fs::create_directories(file.parent_path(), ec);
    if (ec || !stbi_write_png(file.string().c_str(), size, size, 4, rgba.data(), size * 4)) {
        error = file.string() + ": cannot be written" + (ec ? ": " + ec.message() : "");
        return false;
    }
    return true;
}

}  // namespace

// "16,32,512" to sizes; false on anything but whole numbers from 1 to 1024.
bool ParseSizes(const std::string& text, std::vector<int>& sizes) {
    std::size_t start = 0;
    while (start <= text.size()) {
        const std::size_t comma = std::min(text.find(',', start), text.size());
        const std::string item = text.substr(start, comma - start);
        if (item.empty() || item.find_first_not_of("0123456789") != std::string::npos || item.size() > 4) return false;
        const int size = std::stoi(item);
        if (size < 1 || size > 1024) return false;
        sizes.push_back(size);
        start = comma + 1;
    }
    return !sizes.empty();
}

int main(int argc, char** argv) {
    std::string font, out, sizesText, letterText = "J";
    bool known = argc % 2 == 1;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string flag = argv[i];
        if (flag == "--font") font = argv[i + 1];
        else if (flag == "--out") out = argv[i + 1];
        else if (flag == "--sizes") sizesText = argv[i + 1];
        else if (flag == "--letter") letterText = argv[i + 1];
        else known = false;
    }
    std::vector<int> sizes;
    if (!known || font.empty() || out.empty() || letterText.size() != 1 || !ParseSizes(sizesText, sizes)) {
        std::fprintf(stderr, "usage: icongen --font FONT.ttf --out DIR --sizes 16,32,... [--letter J]\n");
        return 64;
    }
    LetterField letter;
    std::string error;
    if (!letter.Build(font, static_cast<unsigned char>(letterText[0]), error)) {
        std::fprintf(stderr, "icongen: %s\n", error.c_str());
        return 1;
    }
    for (const int size : sizes) {
        const std::string name = std::to_string(size) + "x" + std::to_string(size);
        if (!WriteIcon(letter, size, fs::path(out) / "hicolor" / name / "apps" / "jellyword.png", error)) {
            std::fprintf(stderr, "icongen: %s\n", error.c_str());
            return 1;
        }
    }
    return 0;
}
