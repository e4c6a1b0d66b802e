#include "game/bot/SlingStrategy.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace jw::game {

namespace {

constexpr float kStep = 0.5f;

bool InRange(const SlingStrategy::Field& f, glm::vec2 p) {
    return glm::distance(p, f.from) <= f.range + 0.3f && p.x >= f.left - 0.5f && p.x <= f.right + 0.5f;
}

float Nearest(const SlingStrategy::Field& f, glm::vec2 p, const std::function<bool(const DropStrategy::Letter&)>& which) {
    float best = std::numeric_limits<float>::infinity();
    for (const auto& l : f.letters)
        if (which(l)) best = std::min(best, glm::distance(SlingStrategy::Flat(l.position), p));
    return best;
}

}  // namespace

bool SlingStrategy::InLane(glm::vec2 from, glm::vec2 to, glm::vec2 p, float width) {
    const glm::vec2 path = to - from;
    const float length = glm::length(path);
    if (length < 1e-3f) return false;
    const glm::vec2 along = path / length;
    const float t = glm::dot(p - from, along);
    // The letter flies above the others for the first half or so of the way.
    if (t < 0.55f * length || t > length - 0.2f) return false;
    const glm::vec2 side = p - from - along * t;
    return glm::length(side) < width;
}

SlingStrategy::Choice SlingStrategy::Choose(const Field& f, int grade, bool needed) {
    // A twin lying on the floor within range.
    const DropStrategy::Letter* twin = nullptr;
    float twinScore = -std::numeric_limits<float>::infinity();
    for (const auto& l : f.letters) {
        const glm::vec2 at = Flat(l.position);
        if (l.grade != grade || l.position.y > 1.6f || !InRange(f, at)) continue;
        float score = -0.15f * glm::distance(at, f.from);
        if (Nearest(f, at, [&](const auto& o) { return o.grade == grade + 1; }) < 1.8f) score += 3.0f;
        for (const auto& o : f.letters)
            if (&o != &l && InLane(f.from, at, Flat(o.position))) score -= 2.0f;
        if (score > twinScore) {
            twinScore = score;
            twin = &l;
        }
    }
    if (twin) return {Flat(twin->position), "twin"};
    for (glm::vec2 ice : f.ice)
        if (InRange(f, ice)) return {ice, "ice"};

    auto clear = [&](glm::vec2 p) { return !f.clear || f.clear(p); };
    const float far = std::min(f.far, f.from.y + f.range - 0.5f);
    Choice best{f.from + glm::vec2(0.0f, 0.6f * f.range), needed ? "place" : "spent"};
    float bestScore = std::numeric_limits<float>::infinity();
    for (float z = f.near; z <= far + 1e-3f; z += kStep)
        for (float x = f.left; x <= f.right + 1e-3f; x += kStep) {
            const glm::vec2 p{x, z};
            if (!InRange(f, p) || !clear(p)) continue;
            const float nearest = Nearest(f, p, [](const auto&) { return true; });
            float score = 0.0f;
            if (needed) {
                if (nearest < 1.9f) score += 6.0f + (1.9f - nearest) * 4.0f;
                const float toNext = Nearest(f, p, [&](const auto& o) { return o.grade == grade + 1; });
                if (std::isfinite(toNext)) score += std::abs(toNext - 1.6f) * 0.8f;
                // A comfortable range: throws go wide with distance, and short ones are hard to make.
                score += 0.25f * std::abs(glm::distance(p, f.from) - 0.65f * f.range) + 0.05f * std::abs(x);
                const float toSpent = Nearest(f, p, [](const auto& o) { return !o.needed; });
                if (toSpent < 3.0f) score += 3.0f - toSpent;
                // Neither in the lane to a waiting letter nor with one in its own lane.
                for (const auto& o : f.letters) {
                    if (InLane(f.from, Flat(o.position), p, 1.2f)) score += 2.0f;
                    if (InLane(f.from, p, Flat(o.position), 1.2f)) score += 1.0f;
                }
            } else {
                // Out of the way: the front corners, far from anything the word still needs.
                const float toNeeded = Nearest(f, p, [](const auto& o) { return o.needed; });
                score += -std::min(toNeeded, 5.0f) + 0.4f * (z - f.near) - 0.3f * std::abs(x);
                if (nearest < 1.2f) score += 2.0f;
            }
            if (score < bestScore) {
                bestScore = score;
                best.target = p;
            }
        }
    return best;
}

}  // namespace jw::game
