/*
 * Plans one drop at a time and learns from the one before. Each throw first measures where the
 * previous letter ended, so the column is chosen with the latest drift for its grade. It then
 * scripts the slide and records the new drop, which the next throw will measure.
 */
#include "game/bot/DropThrower.h"

#include <algorithm>
#include <cmath>
#include <ostream>

#include <fmt/format.h>

#include "engine/core/GameObject.h"
#include "game/puzzle/Alphabet.h"
#include "game/puzzle/JellyLetter.h"
#include "game/puzzle/SpawnPoint.h"

namespace jw::game {

namespace {

constexpr float kPixelsPerUnit = 75.0f;  // the sideways drag's scale

}  // namespace

// A letter that is gone, or whose grade no longer matches the one dropped, gives no sample.
void DropThrower::LearnFromLastDrop() {
    // The last drop has settled: if it lies alone on low ground, it shows how its kind rolls.
    if (JellyLetter* last = _dropped.Get();
        last && last->ID() == _droppedGrade && last->transform().position().y < 0.9f) {
        const float sample = last->transform().position().x - _droppedAt;
        auto [it, fresh] = _drift.try_emplace(_droppedGrade, sample);
        // The newest roll weighs half, so older ones fade: a stored 0.4 and a sample of 0.8 give
        // 0.6.
        if (!fresh) it->second = 0.5f * (it->second + sample);
    }
    _dropped = nullptr;
}

void DropThrower::Throw(const ThrowContext& c, PointerScript& script) {
    LearnFromLastDrop();
    const int grade = c.letter.ID();
    const auto drift = _drift.find(grade);
    // A grade without a sample yet is aimed as if it did not roll.
    const float target = DropStrategy::ChooseX(c.arena, grade, c.needed, drift == _drift.end() ? 0.0f : drift->second);
    if (c.trace) {
        std::string seen;
        for (const DropStrategy::Letter& l : c.arena.letters)
            seen += fmt::format(" {}{}@{:.1f},{:.1f}", static_cast<char>(Alphabet::CharacterOf(l.grade)),
                                l.needed ? "*" : "", l.position.x, l.position.y);
        *c.trace << fmt::format("  drop {}{} at {:.2f}:{}\n", static_cast<char>(Alphabet::CharacterOf(grade)),
                                c.needed ? "*" : "", target, seen);
    }
    const glm::vec3 here = c.letter.transform().position();
    // From x 0.5 to a target at 2.0 this gives 112.5 pixels.
    const float dx = (target - here.x) * kPixelsPerUnit;
    SlideAndLetGo(script, dx, 4);
    _dropped = &c.letter;
    _droppedGrade = grade;
    _droppedAt = std::clamp(target, c.arena.left, c.arena.right);
}

}  // namespace jw::game
