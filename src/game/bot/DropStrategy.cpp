#include "game/bot/DropStrategy.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace jw::game {

namespace {

constexpr float kHalfHeight = 0.5f;  // a letter stands about a metre tall

// Nothing lies on it: no other letter right above it. One beside it, however high, leaves its top
// open to a letter falling straight down.
bool Reachable(const DropStrategy::Arena& arena, const DropStrategy::Letter& letter) {
    constexpr float kAbove = 0.45f;
    for (const auto& other : arena.letters) {
        if (&other == &letter) continue;
        if (std::abs(other.position.x - letter.position.x) < kAbove && other.position.y > letter.position.y + 0.5f)
            return false;
    }
    return true;
}

bool Beside(const DropStrategy::Arena& arena, glm::vec3 p, int grade) {
    for (const auto& other : arena.letters)
        if (other.grade == grade && glm::distance(other.position, p) < DropStrategy::kTouch) return true;
    return false;
}

// The letter on top of the column at x, or null on bare ground.
const DropStrategy::Letter* TopAt(const DropStrategy::Arena& arena, float x) {
    const DropStrategy::Letter* top = nullptr;
    for (const auto& letter : arena.letters)
        if (std::abs(letter.position.x - x) < DropStrategy::kColumn && (!top || letter.position.y > top->position.y))
            top = &letter;
    return top;
}

float DistanceToGrade(const DropStrategy::Arena& arena, float x, int grade) {
    float best = std::numeric_limits<float>::infinity();
    for (const auto& other : arena.letters)
        if (other.grade == grade) best = std::min(best, std::abs(other.position.x - x));
    return best;
}

}  // namespace

float DropStrategy::PileHeight(const Arena& arena, float x) {
    float top = arena.surfaceAt ? arena.surfaceAt(x) : 0.0f;
    for (const auto& letter : arena.letters)
        if (std::abs(letter.position.x - x) < kColumn) top = std::max(top, letter.position.y + kHalfHeight);
    return top;
}

float DropStrategy::ChooseX(const Arena& arena, int grade, bool needed, float drift) {
    auto clamp = [&](float x) { return std::clamp(x, arena.left, arena.right); };

    // A twin counts only when nothing lies on it: a letter dropped on a covered one lands on
    // whatever covers it.
    const Letter* twin = nullptr;
    float twinScore = -std::numeric_limits<float>::infinity();
    for (const auto& letter : arena.letters) {
        if (letter.grade != grade || !Reachable(arena, letter)) continue;
        const float score = (Beside(arena, letter.position, grade + 1) ? 10.0f : 0.0f) + letter.position.y;
        if (score > twinScore) {
            twinScore = score;
            twin = &letter;
        }
    }
    if (twin) return clamp(twin->position.x);
    // A covered twin: beside it, on the lower side, where the letter slides down against it.
    for (const auto& letter : arena.letters) {
        if (letter.grade != grade) continue;
        constexpr float kBeside = 0.7f;
        const float left = letter.position.x - kBeside, right = letter.position.x + kBeside;
        const bool leftOk = left >= arena.left, rightOk = right <= arena.right;
        if (!leftOk && !rightOk) continue;
        if (!rightOk || (leftOk && PileHeight(arena, left) <= PileHeight(arena, right))) return clamp(left);
        return clamp(right);
    }

    constexpr float kStep = 0.25f;
    std::vector<std::pair<float, float>> columns;  // x, height
    float lowest = std::numeric_limits<float>::infinity();
    for (float x = arena.left; x <= arena.right + 1e-3f; x += kStep) {
        const float h = PileHeight(arena, x);
        columns.emplace_back(x, h);
        lowest = std::min(lowest, h);
    }
    float bestX = 0.0f;
    float bestScore = std::numeric_limits<float>::infinity();
    for (const auto& [x, h] : columns) {
        // A letter rolls its own way only on bare ground; on a pile it stops where it meets it.
        // Only resting places it can be aimed at from within the limits count.
        const Letter* top = TopAt(arena, x);
        const float aim = top ? x : x - drift;
        if (aim < arena.left - 1e-3f || aim > arena.right + 1e-3f) continue;
        // Burying a letter that still waits for its twin costs that merge.
        const float cover = top && top->needed ? 4.0f : 0.0f;
        float score = cover + std::abs(x) * 0.05f;
        if (needed) {
            const float toNext = DistanceToGrade(arena, x, grade + 1);
            score += (h - lowest) + (std::isfinite(toNext) ? std::abs(toNext - 1.0f) * 0.5f : 0.0f);
        } else {
            // Out of the way: onto other spent letters rather than onto bare floor.
            score += 0.3f * (h - lowest) + (top ? 0.0f : 0.8f);
        }
        if (score < bestScore) {
            bestScore = score;
            bestX = aim;
        }
    }
    return clamp(bestX);
}

}  // namespace jw::game
