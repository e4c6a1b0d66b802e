/*
 * Draws the shell's icons in code from signed-distance shapes and adds them to the asset registry
 * by name. Shapes combine with min for a union, max for an overlap, and max with a negated
 * distance for a cut-out. Paint picks the shape for a name, PaintShape samples it into a white
 * texture whose alpha is the coverage, and Register fills in the names the registry does not hold
 * yet.
 */
#include "game/shell/ShellPictures.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

#include <glm/glm.hpp>

#include "engine/assets/AssetRegistry.h"

namespace jw::game {
namespace {

// Shapes as signed distances in a unit square (y up, centre 0.5): negative inside.
float Box(glm::vec2 p, glm::vec2 centre, glm::vec2 half, float radius = 0.0f) {
    // The box is shrunk by radius and grown back by it, so half is the final half-size, rounding
    // included: half 0.1 with radius 0.02 still puts the straight edge 0.1 from the centre.
    const glm::vec2 d = glm::abs(p - centre) - half + glm::vec2(radius);
    return glm::length(glm::max(d, glm::vec2(0.0f))) + std::min(std::max(d.x, d.y), 0.0f) - radius;
}

float Segment(glm::vec2 p, glm::vec2 a, glm::vec2 b, float width) {
    const glm::vec2 pa = p - a, ba = b - a;
    // Clamping to the ends gives the stroke round caps. The two ends must differ, since their
    // squared distance is the divisor.
    const float h = std::clamp(glm::dot(pa, ba) / glm::dot(ba, ba), 0.0f, 1.0f);
    return glm::length(pa - ba * h) - width * 0.5f;
}

// A ring's slice facing +x, between -span and +span radians.
float Arc(glm::vec2 p, glm::vec2 centre, float radius, float span, float width) {
    const glm::vec2 d = p - centre;
    const float angle = std::atan2(d.y, d.x);
    if (std::abs(angle) > span) {
        // Outside the slice the nearest part is the tip on the same side, which gives the ring
        // round ends.
        const glm::vec2 end = centre + radius * glm::vec2(std::cos(span), std::sin(span) * (angle > 0 ? 1.0f : -1.0f));
        return glm::length(p - end) - width * 0.5f;
    }
    return std::abs(glm::length(d) - radius) - width * 0.5f;
}

// The loudspeaker's cone as the union of its back box and a trapezoid.
float Speaker(glm::vec2 p) {
    const float back = Box(p, {0.27f, 0.5f}, {0.08f, 0.1f}, 0.02f);
    // Trapezoid from x 0.3 to 0.52, half height 0.1 growing to 0.26.
    const float t = std::clamp((p.x - 0.3f) / 0.22f, 0.0f, 1.0f);
    const float half = 0.1f + 0.16f * t;
    // At x 0.41, t is 0.5 and the half height 0.18. Away from the edges this is not an exact
    // distance, but its sign is right, and PaintShape uses only the sign.
    const float cone = std::max({0.3f - p.x, p.x - 0.52f, std::abs(p.y - 0.5f) - half});
    return std::min(back, cone);
}

float Cross(glm::vec2 p, glm::vec2 c, float r, float width) {
    return std::min(Segment(p, c + glm::vec2(-r, -r), c + glm::vec2(r, r), width),
                    Segment(p, c + glm::vec2(-r, r), c + glm::vec2(r, -r), width));
}

float Phone(glm::vec2 p) {
    const float outer = Box(p, {0.5f, 0.5f}, {0.15f, 0.27f}, 0.05f);
    // The cut-out sits above the centre, leaving a rim of 0.11 at the bottom against 0.05 at the
    // top.
    const float inner = Box(p, {0.5f, 0.53f}, {0.1f, 0.19f}, 0.02f);
    return std::max(outer, -inner);
}

float Buzz(glm::vec2 p) {
    float d = 1.0f;
    for (float side : {-1.0f, 1.0f}) {
        // Arc faces only +x, so side -1 mirrors the point about the middle: x 0.2 is measured as
        // 0.8, which draws the left-hand waves.
        d = std::min(d, Arc(glm::vec2(0.5f + side * (p.x - 0.5f), p.y), {0.5f, 0.5f}, 0.26f, 0.5f, 0.045f));
        d = std::min(d, Arc(glm::vec2(0.5f + side * (p.x - 0.5f), p.y), {0.5f, 0.5f}, 0.36f, 0.45f, 0.045f));
    }
    return d;
}

// A five-pointed star pointing up, centred in the square: outer radius r, inner at rf of it.
float Star(glm::vec2 p) {
    constexpr float r = 0.42f, rf = 0.45f;
    // Unit normals of two mirror lines. Together with the abs on x, the reflections fold all five
    // points onto one, so a single edge is measured below.
    const glm::vec2 k1{0.809016994f, -0.587785252f};
    const glm::vec2 k2{-k1.x, k1.y};
    p -= glm::vec2(0.5f, 0.47f);
    p.x = std::abs(p.x);
    p -= 2.0f * std::max(glm::dot(k1, p), 0.0f) * k1;
    p -= 2.0f * std::max(glm::dot(k2, p), 0.0f) * k2;
    p.x = std::abs(p.x);
    p.y -= r;
    const glm::vec2 ba = rf * glm::vec2(-k1.y, k1.x) - glm::vec2(0.0f, 1.0f);
    const float h = std::clamp(glm::dot(p, ba) / glm::dot(ba, ba), 0.0f, r);
    // Tells which side of that edge the point lies on, and so the sign of the distance.
    const float side = p.y * ba.x - p.x * ba.y;
    return glm::length(p - ba * h) * (side < 0.0f ? -1.0f : 1.0f);
}

using Shape = std::function<float(glm::vec2)>;

std::shared_ptr<render::Texture> PaintShape(const std::string& name, const Shape& shape) {
    constexpr int n = ShellPictures::kSize;
    constexpr int kSub = 4;  // samples per axis, for smooth edges
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(n) * n * 4, 0);
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            int inside = 0;
            for (int sy = 0; sy < kSub; ++sy)
                for (int sx = 0; sx < kSub; ++sx) {
                    // Samples sit at the centres of a 4 by 4 grid in the pixel, at offsets 0.125,
                    // 0.375, 0.625 and 0.875. Row 0 holds the smallest y, the bottom of the shape.
                    const glm::vec2 p((static_cast<float>(x) + (sx + 0.5f) / kSub) / n,
                                      (static_cast<float>(y) + (sy + 0.5f) / kSub) / n);
                    if (shape(p) < 0.0f) ++inside;
                }
            const auto i = (static_cast<std::size_t>(y) * n + static_cast<std::size_t>(x)) * 4;
            // White even where alpha is 0, so blending between neighbouring pixels does not darken
            // the edges.
            rgba[i] = rgba[i + 1] = rgba[i + 2] = 255;
            // Whole-number division: 8 of 16 samples inside give 127, all 16 give 255.
            rgba[i + 3] = static_cast<std::uint8_t>(255 * inside / (kSub * kSub));
        }
    return render::Texture::FromPixels(name, n, n, std::move(rgba));
}

}  // namespace

std::shared_ptr<render::Texture> ShellPictures::Paint(const std::string& name) {
    if (name == "shell_sound_on")
        return PaintShape(name, [](glm::vec2 p) {
            return std::min(
                {Speaker(p), Arc(p, {0.52f, 0.5f}, 0.12f, 0.8f, 0.05f), Arc(p, {0.52f, 0.5f}, 0.23f, 0.8f, 0.05f)});
        });
    if (name == "shell_sound_off")
        return PaintShape(name, [](glm::vec2 p) {
            return std::min(Speaker(p), Cross(p, {0.72f, 0.5f}, 0.09f, 0.055f));
        });
    if (name == "shell_vibro_on") return PaintShape(name, [](glm::vec2 p) { return std::min(Phone(p), Buzz(p)); });
    if (name == "shell_vibro_off")
        return PaintShape(name, [](glm::vec2 p) {
            // The slash cuts a clear gap through the phone so it reads at a glance.
            const float slash = Segment(p, {0.22f, 0.2f}, {0.78f, 0.8f}, 0.06f);
            // Same line as the slash but wider, 0.14 against 0.06, which leaves 0.04 clear on each
            // side.
            const float gap = Segment(p, {0.22f, 0.2f}, {0.78f, 0.8f}, 0.14f);
            return std::min(std::max(Phone(p), -gap), slash);
        });
    if (name == "shell_home")
        return PaintShape(name, [](glm::vec2 p) {
            // Roof: the band between two lines meeting at the top, over a body with a door cut out.
            const float roof = std::max(
                {std::abs(p.x - 0.5f) + (p.y - 0.78f), -(p.y - 0.5f), -(std::abs(p.x - 0.5f) + (p.y - 0.78f) + 0.1f)});
            // The door reaches down to 0.2, just past the body's lower edge at 0.21, so it is open
            // at the bottom.
            const float body =
                std::max(Box(p, {0.5f, 0.37f}, {0.19f, 0.16f}, 0.02f), -Box(p, {0.5f, 0.3f}, {0.055f, 0.1f}, 0.02f));
            return std::min(std::max(roof, -(p.y - 0.5f)), body);
        });
    if (name == "shell_star") return PaintShape(name, Star);
    return nullptr;
}

void ShellPictures::Register(assets::AssetRegistry& registry) {
    // A new icon needs its name here and a branch in Paint, which returns null for names it does
    // not know.
    for (const char* name :
         {"shell_sound_on", "shell_sound_off", "shell_vibro_on", "shell_vibro_off", "shell_home", "shell_star"})
        if (!registry.Has(render::Texture::kAssetKind, name)) registry.Register<render::Texture>(name, Paint(name));
}

}  // namespace jw::game
