#include "game/bot/SlingStrategy.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

namespace jw::game {

namespace {

constexpr float kStep = 0.5f;
constexpr float kSpace = 2.0f;       // centre to centre between a laid letter and the others
constexpr float kByIce = 3.0f;       // a merge this near the ice breaks it
constexpr float kBesideNext = 1.3f;  // centre to centre from a letter of the next grade to lay one by it

float Nearest(const SlingStrategy::Field& f, glm::vec2 p,
              const std::function<bool(const DropStrategy::Letter&)>& which) {
    float best = std::numeric_limits<float>::infinity();
    for (const auto& l : f.letters)
        if (which(l)) best = std::min(best, glm::distance(SlingStrategy::Flat(l.position), p));
    return best;
}

bool Reachable(const SlingStrategy::Field& f, glm::vec2 p) {
    const float d = glm::distance(p, f.from);
    return d >= f.nearest - 1e-3f && d <= f.farthest + 1e-3f && p.x >= f.left - 1e-3f && p.x <= f.right + 1e-3f &&
           p.y <= f.back + 1e-3f;
}

}  // namespace

bool SlingStrategy::InLane(const Field& f, glm::vec2 to, glm::vec2 p, float width) {
    const glm::vec2 path = to - f.from;
    const float length = glm::length(path);
    if (length < 1e-3f) return false;
    const glm::vec2 along = path / length;
    const float t = glm::dot(p - f.from, along);
    // Before touchdown the letter flies over the others.
    if (t < f.touchdown - 0.5f || t > length + 0.3f) return false;
    return glm::length(p - f.from - along * t) < width;
}

glm::vec2 SlingStrategy::Through(const Field& f, glm::vec2 p) {
    const glm::vec2 path = p - f.from;
    const float length = glm::length(path);
    const glm::vec2 along = length > 1e-3f ? path / length : glm::vec2(0.0f, 1.0f);
    float reach = std::max(length + kPast, f.nearest + 0.3f);
    // The back wall stops a letter anyway: no need to aim behind it.
    if (along.y > 1e-3f) reach = std::min(reach, std::max(length + 0.3f, (f.back - f.from.y) / along.y));
    return f.from + along * reach;
}

SlingStrategy::Choice SlingStrategy::Choose(const Field& f, int grade, bool needed) {
    auto laneClear = [&](glm::vec2 to, glm::vec2 skip, float width) {
        for (const auto& o : f.letters) {
            const glm::vec2 at = Flat(o.position);
            if (glm::distance(at, skip) > 0.3f && InLane(f, to, at, width)) return false;
        }
        if (!f.blocked) return true;
        const glm::vec2 along = glm::normalize(to - f.from + glm::vec2(0.0f, 1e-4f));
        return !f.blocked(f.from + along * std::max(0.0f, f.touchdown - 1.5f), to);
    };

    // A twin lying on the floor, down a lane a throw can reach.
    Choice best;
    float bestScore = -std::numeric_limits<float>::infinity();
    for (const auto& l : f.letters) {
        const glm::vec2 at = Flat(l.position);
        if (l.grade != grade || l.position.y > 1.6f) continue;
        const float distance = glm::distance(at, f.from);
        const bool drop = distance >= f.dropNear && distance <= f.dropFar;
        const glm::vec2 aim = drop ? at - glm::normalize(at - f.from) * kShort : Through(f, at);
        if (glm::distance(aim, f.from) > f.farthest + 0.5f || std::abs(at.x) > f.right + 1.0f) continue;
        float score = -0.1f * distance + (drop ? 2.0f : 0.0f);
        if (Nearest(f, at, [&](const auto& o) { return o.grade == grade + 1; }) < 2.0f) score += 3.0f;
        if (!drop && !laneClear(aim, at, 0.9f)) score -= 4.0f;
        if (score > bestScore) {
            bestScore = score;
            best = {aim, "twin", at, drop};
        }
    }
    if (!best.why.empty()) return best;
    // The ice stops a letter sent at it just in front of it, and the merge there later breaks it.
    // One waiting letter there is enough: a crowd in front of the ice gets in the way of the throws.
    if (needed)
        for (glm::vec2 ice : f.ice) {
            const glm::vec2 aim = Through(f, ice);
            if (glm::distance(aim, f.from) > f.farthest + 0.5f) continue;
            if (Nearest(f, ice, [](const auto& o) { return o.needed; }) > kByIce) return {aim, "ice", ice};
        }

    if (!needed) {
        // Two waiting letters of one grade lie close but apart: a letter skidding between them
        // knocks them together.
        float closest = kNudge;
        std::optional<glm::vec2> between;
        for (const auto& a : f.letters)
            for (const auto& b : f.letters) {
                if (&a == &b || !a.needed || a.grade != b.grade || a.position.y > 1.6f || b.position.y > 1.6f) continue;
                const float apart = glm::distance(Flat(a.position), Flat(b.position));
                if (apart >= closest) continue;
                closest = apart;
                between = 0.5f * (Flat(a.position) + Flat(b.position));
            }
        if (between) {
            const glm::vec2 aim = Through(f, *between);
            if (glm::distance(aim, f.from) <= f.farthest + 0.5f) return {aim, "knock", *between};
        }
        // Hard into the back corner with fewer letters near it.
        const auto count = [&](float side) {
            int n = 0;
            for (const auto& o : f.letters)
                if (o.position.x * side > f.right - 2.5f && o.position.z > f.back - 3.0f) n += o.needed ? 3 : 1;
            return n;
        };
        const float side = count(-1.0f) <= count(1.0f) ? -1.0f : 1.0f;
        return {{side * (f.right + 1.0f), f.back + 1.0f}, "spent", {}};
    }
    // A front corner that holds the next grade, waiting for its twin: this letter and its own twin
    // merge there into that twin, so a chain climbs in one place.
    for (float side : {-1.0f, 1.0f}) {
        const glm::vec2 corner = Corner(f, side);
        const float toNext = Nearest(f, corner, [&](const auto& o) { return o.grade == grade + 1 && o.needed; });
        const float toSame = Nearest(f, corner, [&](const auto& o) { return o.grade == grade; });
        if (toNext < 2.6f && toSame > 2.6f) return {IntoSideWall(f, side), "corner", {}};
    }
    // A free front corner, where its twin can later be hit from above.
    for (float side : {-1.0f, 1.0f}) {
        const glm::vec2 corner = Corner(f, side);
        if (Nearest(f, corner, [](const auto&) { return true; }) > 2.6f) return {IntoSideWall(f, side), "corner", {}};
    }

    auto clear = [&](glm::vec2 p) { return !f.clear || f.clear(p); };
    const float comfortable = f.nearest + 0.25f;
    best = {f.from + glm::vec2(0.0f, f.nearest + 0.5f), "place", {}};
    float lowest = std::numeric_limits<float>::infinity();
    for (float z = f.from.y + f.nearest; z <= f.back - 0.3f; z += kStep)
        for (float x = f.left; x <= f.right + 1e-3f; x += kStep) {
            const glm::vec2 p{x, z};
            if (!Reachable(f, p) || !clear(p)) continue;
            float score = 0.0f;
            // Room around it, except against a waiting letter of the next grade: the merge this
            // letter and its twin make there touches that one and climbs on.
            const float nearest = Nearest(f, p, [&](const auto& o) { return !(o.needed && o.grade == grade + 1); });
            if (nearest < kSpace) score += 6.0f + (kSpace - nearest) * 4.0f;
            const float toNext = Nearest(f, p, [&](const auto& o) { return o.grade == grade + 1; });
            if (std::isfinite(toNext)) score += std::abs(toNext - kBesideNext) * 0.8f;
            // Short throws scatter least, yet the very shortest may be put back instead.
            score += 0.3f * std::abs(glm::distance(p, f.from) - comfortable) + 0.08f * std::abs(x);
            // Out of the lanes to the letters already waiting, and with a clear lane of its own.
            for (const auto& o : f.letters) {
                if (InLane(f, Through(f, Flat(o.position)), p, 1.1f)) score += o.needed ? 3.0f : 1.0f;
            }
            if (!laneClear(Through(f, p), p, 1.0f)) score += 3.0f;
            if (score < lowest) {
                lowest = score;
                best.target = p;
            }
        }
    return best;
}

}  // namespace jw::game
