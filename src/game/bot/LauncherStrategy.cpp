#include "game/bot/LauncherStrategy.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace jw::game {

namespace {

constexpr float kTopAbove = 0.35f;  // a throw meets a resting letter a little above its centre
// A letter higher than this is still bouncing from a merge; it comes down about where it is.
constexpr float kSettledHeight = 0.6f;
// Waiting letters of other grades keep this far apart along the wall, so a throw at one stays clear
// of the next.
constexpr float kWallSpacing = 1.3f;

float MeetHeight(const DropStrategy::Letter& l) { return std::min(l.position.y, kSettledHeight) + kTopAbove; }

glm::vec2 Floor(const glm::vec3& p) { return {p.x, p.z}; }

// Nothing lies on it: a throw at a covered letter meets whatever covers it.
bool Open(const DropStrategy::Arena& arena, const DropStrategy::Letter& letter) {
    for (const auto& other : arena.letters) {
        if (&other == &letter) continue;
        if (glm::distance(Floor(other.position), Floor(letter.position)) < 0.6f &&
            other.position.y > letter.position.y + 0.4f)
            return false;
    }
    return true;
}

bool Beside(const DropStrategy::Arena& arena, const DropStrategy::Letter& letter, int grade) {
    for (const auto& other : arena.letters)
        if (&other != &letter && other.grade == grade &&
            glm::distance(other.position, letter.position) < DropStrategy::kTouch + 0.3f)
            return true;
    return false;
}

}  // namespace

glm::vec2 LauncherStrategy::WallShot(const LaunchModel& model, float x) {
    // Along the line from the hand through the wall point, a little past the wall.
    const glm::vec2 from{model.from.x, model.from.z};
    const glm::vec2 at{x, kWallZ};
    const glm::vec2 way = at - from;
    return from + way * ((glm::length(way) + kPastWall) / glm::length(way));
}

LauncherStrategy::Target LauncherStrategy::Choose(const LaunchModel& model, const DropStrategy::Arena& arena, int grade,
                                                  bool needed, float drift, const std::vector<Ice>& ice) {
    // A twin that can be hit from above: the merge is certain, so it comes first. One beside the
    // next grade lets the merge go on climbing; a needed one before a spent one.
    const DropStrategy::Letter* twin = nullptr;
    float twinScore = -std::numeric_limits<float>::infinity();
    for (const auto& letter : arena.letters) {
        if (letter.grade != grade || !Open(arena, letter)) continue;
        LaunchModel at = model;
        at.landHeight = MeetHeight(letter);
        if (!AimAt(at, Floor(letter.position))) continue;
        const float score = (Beside(arena, letter, grade + 1) ? 10.0f : 0.0f) + (letter.needed ? 2.0f : 0.0f) -
                            0.02f * std::abs(letter.position.x);
        if (score > twinScore) {
            twinScore = score;
            twin = &letter;
        }
    }
    if (twin) return {Kind::Twin, Floor(twin->position), MeetHeight(*twin)};
    if (!ice.empty()) return {Kind::Ice, ice.front().spot, ice.front().top + kTopAbove};

    // Otherwise a place along the back wall.
    std::vector<const DropStrategy::Letter*> row;
    for (const auto& letter : arena.letters)
        if (letter.position.z > kWallRow) row.push_back(&letter);
    auto nearest = [&](float x, auto&& which) {
        float best = std::numeric_limits<float>::infinity();
        for (const auto* l : row)
            if (which(*l)) best = std::min(best, std::abs(l->position.x - x));
        return best;
    };
    float bestX = 0.0f;
    float bestScore = std::numeric_limits<float>::infinity();
    constexpr float kStep = 0.5f;
    for (float x = -kWallSpan; x <= kWallSpan + 1e-3f; x += kStep) {
        float pile = 0.0f;
        bool coversNeeded = false;
        for (const auto* l : row) {
            if (std::abs(l->position.x - x) > kWallSpacing) continue;
            if (std::abs(l->position.x - x) < DropStrategy::kColumn) pile = std::max(pile, l->position.y + 0.5f);
            // Dropping on a waiting letter of another grade pushes it away from its twin.
            if (l->needed && l->grade != grade + 1) coversNeeded = true;
        }
        float score = pile + (coversNeeded ? 4.0f : 0.0f);
        if (needed) {
            const float toNext = nearest(x, [&](const DropStrategy::Letter& l) { return l.grade == grade + 1; });
            score += (std::isfinite(toNext) ? std::abs(toNext - 1.1f) * 0.5f : 0.0f) + 0.05f * std::abs(x);
        } else {
            // Spent letters go to the sides, away from the ones still waiting.
            const float toNeeded = nearest(x, [](const DropStrategy::Letter& l) { return l.needed; });
            score +=
                0.15f * (kWallSpan - std::abs(x)) - 0.3f * std::min(std::isfinite(toNeeded) ? toNeeded : 6.0f, 6.0f);
        }
        if (score < bestScore) {
            bestScore = score;
            bestX = x;
        }
    }
    const float aimX = std::clamp(bestX - drift, -kWallSpan - 1.0f, kWallSpan + 1.0f);
    return {Kind::Wall, WallShot(model, aimX), model.landHeight, aimX};
}

}  // namespace jw::game
