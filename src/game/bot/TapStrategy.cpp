#include "game/bot/TapStrategy.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace jw::game {

namespace {

constexpr float kBackWall = 14.0f;
constexpr float kHalfDepth = 0.55f;  // a letter lying down is about a metre deep
constexpr float kSideWall = 4.5f;    // the farthest a letter's centre gets to the side
// Letters this deep lie against the back wall: anything that slides that far meets them.
constexpr float kAgainstBack = 12.3f;

float SolidAhead(const TapStrategy::Arena& arena, float x) {
    return arena.solidAhead ? arena.solidAhead(x) : kBackWall;
}

bool Beside(const TapStrategy::Arena& arena, glm::vec2 p, int grade) {
    for (const auto& other : arena.letters)
        if (other.grade == grade && glm::distance(other.at, p) < TapStrategy::kTouch + 0.2f) return true;
    return false;
}

float DistanceToGrade(const TapStrategy::Arena& arena, glm::vec2 p, int grade) {
    float best = std::numeric_limits<float>::infinity();
    for (const auto& other : arena.letters)
        if (other.grade == grade) best = std::min(best, glm::distance(other.at, p));
    return best;
}

}  // namespace

float TapStrategy::PathX(const Arena& arena, float lane, float ahead) {
    const float stray = arena.strayAt ? arena.strayAt(ahead) : 0.0f;
    return std::clamp(lane + stray, -kSideWall, kSideWall);
}

TapStrategy::Stop TapStrategy::ThrowDown(const Arena& arena, float lane) {
    const float solid = SolidAhead(arena, lane);
    // On a bare lane it slides to its reach, or up against the first solid thing.
    float z = std::min(arena.reach, solid - kHalfDepth);
    const Letter* met = nullptr;
    for (const Letter& l : arena.letters) {
        if (std::abs(l.at.x - PathX(arena, lane, l.at.y)) >= kLane) continue;
        // Low and near: the letter is still in the air above it.
        if (arena.flight.HeightAfter(l.at.y) > kClearHeight) continue;
        // Past its reach, or behind something solid, it never gets there.
        const bool reached = l.at.y <= z + kTouch || (l.at.y > kAgainstBack && z > kAgainstBack - 2.0f);
        if (!reached || l.at.y > solid) continue;
        if (!met || l.at.y < met->at.y) met = &l;
    }
    if (met) z = std::min(z, met->at.y - 2.0f * kHalfDepth);
    return {met, {PathX(arena, lane, z), z}};
}

TapStrategy::Plan TapStrategy::Choose(const Arena& arena, int grade, bool needed) {
    auto clamp = [&](float x) { return std::clamp(x, arena.left, arena.right); };

    // A twin at the front of its lane, from the lane whose path runs nearest its middle.
    Plan best;
    float bestScore = -std::numeric_limits<float>::infinity();
    for (const Letter& l : arena.letters) {
        if (l.grade != grade) continue;
        float bestMiss = kLane;
        float bestLane = 0.0f;
        for (float x = arena.left; x <= arena.right + 1e-3f; x += 0.05f) {
            const float miss = std::abs(PathX(arena, x, l.at.y) - l.at.x);
            if (miss >= bestMiss || ThrowDown(arena, x).met != &l) continue;
            bestMiss = miss;
            bestLane = x;
        }
        if (bestMiss >= kLane) continue;
        // Climbing merges first, then a clean hit, then the nearer one.
        const float score = (Beside(arena, l.at, grade + 1) ? 10.0f : 0.0f) + (l.needed ? 2.0f : 0.0f) - 2.0f * bestMiss -
                            0.05f * l.at.y;
        if (score > bestScore) {
            bestScore = score;
            best = {bestLane, &l, l.at};
        }
    }
    if (best.twin) return best;

    constexpr float kStep = 0.25f;
    bestScore = std::numeric_limits<float>::infinity();
    for (float x = arena.left; x <= arena.right + 1e-3f; x += kStep) {
        const Stop stop = ThrowDown(arena, x);
        const glm::vec2 rest = stop.at;
        float score = 0.0f;
        // Ending in front of a letter that still waits for its twin closes that letter's lane;
        // so does ending beside one, half in its lane.
        for (const Letter& l : arena.letters) {
            if (!l.needed || l.at.y <= rest.y) continue;
            const float side = std::abs(l.at.x - rest.x);
            if (side < kLane) score += 4.0f;
            else if (side < kLane + 0.4f) score += 1.0f;
        }
        if (needed) {
            // Deep in an open lane, about one touch from the next grade, so its own merge runs on.
            const float toNext = DistanceToGrade(arena, rest, grade + 1);
            score += (stop.met ? 1.5f : 0.0f) + (std::isfinite(toNext) ? 0.5f * std::abs(toNext - kTouch) : 0.0f) +
                     0.1f * std::abs(rest.x);
        } else {
            // Out of the way: in front of other spent letters, towards the side.
            score += (stop.met && !stop.met->needed ? 0.0f : 0.8f) + 0.2f * (arena.right - std::abs(rest.x));
        }
        if (score < bestScore) {
            bestScore = score;
            best = {x, nullptr, rest};
        }
    }
    return best;
}

}  // namespace jw::game
