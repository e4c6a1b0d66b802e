#include "game/bot/DropStrategy.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace jw::game {

namespace {

constexpr float kHalfHeight = 0.5f;  // a letter stands about a metre tall

// Nothing stands on it: no other letter in its column lies higher.
bool Reachable(const DropStrategy::Arena& arena, const DropStrategy::Letter& letter) {
    for (const auto& other : arena.letters) {
        if (&other == &letter) continue;
        if (std::abs(other.position.x - letter.position.x) < DropStrategy::kColumn &&
            other.position.y > letter.position.y + 0.3f)
            return false;
    }
    return true;
}

bool Beside(const DropStrategy::Arena& arena, glm::vec3 p, int grade) {
    for (const auto& other : arena.letters)
        if (other.grade == grade && glm::distance(other.position, p) < DropStrategy::kTouch) return true;
    return false;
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

float DropStrategy::ChooseX(const Arena& arena, int grade) {
    auto clamp = [&](float x) { return std::clamp(x, arena.left, arena.right); };

    const Letter* twin = nullptr;
    float twinScore = -std::numeric_limits<float>::infinity();
    for (const auto& letter : arena.letters) {
        if (letter.grade != grade) continue;
        const float score = (Reachable(arena, letter) ? 100.0f : 0.0f) + (Beside(arena, letter.position, grade + 1) ? 10.0f : 0.0f) +
                            letter.position.y;
        if (score > twinScore) {
            twinScore = score;
            twin = &letter;
        }
    }
    if (twin) return clamp(twin->position.x);

    // No twin: the lowest column, and among the low ones the one nearest the next grade.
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
        if (h > lowest + 0.35f) continue;
        const float toNext = DistanceToGrade(arena, x, grade + 1);
        const float score = (std::isfinite(toNext) ? std::abs(toNext - 1.0f) : 0.0f) + std::abs(x) * 0.05f + (h - lowest);
        if (score < bestScore) {
            bestScore = score;
            bestX = x;
        }
    }
    return clamp(bestX);
}

}  // namespace jw::game
