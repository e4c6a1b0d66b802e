#include "game/bot/TapThrower.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/input/Screen.h"
#include "engine/physics/Physics.h"
#include "game/core/Alphabet.h"
#include "game/core/JellyLetter.h"
#include "game/core/SpawnPoint.h"
#include "game/mechanics/FourthLetterMover.h"

namespace jw::game {

namespace {

constexpr float kGlidePixelsPerFrame = 28.0f;
constexpr int kWatchFrames = 150;
constexpr float kRestSpeed = 0.6f;
constexpr float kBackWall = 14.0f;

char Glyph(int grade) { return static_cast<char>(Alphabet::CharacterOf(grade)); }

// The first solid thing ahead in lane x: rays along the flight, at the letter's bottom and both of
// its sides, then along the floor from where it comes down.
float SolidAhead(Scene& scene, const TapFlight& flight, float x) {
    constexpr float kBottom = 0.45f;
    constexpr float kStep = 0.5f;
    float first = kBackWall;
    for (float side : {-0.35f, 0.0f, 0.35f}) {
        for (float z = 0.0f; z < first; z += kStep) {
            const glm::vec3 from{x + side, std::max(flight.HeightAfter(z) - kBottom, 0.25f), z};
            const glm::vec3 to{x + side, std::max(flight.HeightAfter(z + kStep) - kBottom, 0.25f), z + kStep};
            physics::RaycastHit hit;
            if (physics::Physics::Raycast(scene, from, glm::normalize(to - from), hit, glm::distance(from, to),
                                            physics::Physics::kDefaultRaycastLayers, physics::QueryTriggerInteraction::Ignore)) {
                first = std::min(first, hit.point.z);
                break;
            }
        }
    }
    return first;
}

}  // namespace

void TapThrower::Watch(PointerScript& script, int frame) {
    JellyLetter* letter = _thrown.Get();
    if (!letter || letter->IsDestroying()) {
        if (_trace) *_trace << fmt::format("    {} merged on the way\n", Glyph(_thrownGrade));
        _thrown = nullptr;
        _watched = false;
        return;
    }
    const glm::vec3 p = letter->transform().position();
    _path.push_back({p.z, p.x - _thrownLane});
    if (_trace && frame < 40 && frame % 4 == 0) { const glm::vec3 v = letter->GetVelocity(); *_trace << fmt::format("      f{} p {:.2f},{:.2f},{:.2f} v {:.2f},{:.2f},{:.2f}\n", frame, p.x, p.y, p.z, v.x, v.y, v.z); }
    const bool resting = p.z > _startZ + 2.0f && p.y < 1.2f && glm::length(letter->GetVelocity()) < kRestSpeed;
    if (!resting && frame < kWatchFrames) {
        script.Then([this, frame](PointerScript& s) { Watch(s, frame + 1); });
        return;
    }
    if (_trace) *_trace << fmt::format("    {} rested at {:.2f},{:.2f} after {} frames\n", Glyph(_thrownGrade), p.x, p.z, frame);
    _watched = resting;
}

void TapThrower::LearnFromLastThrow() {
    // The arena is calm again: where the last throw ended, if it ran down a bare lane, is what
    // a throw of its grade does by itself.
    JellyLetter* last = _thrown.Get();
    if (last && !last->IsDestroying() && _watched) {
        const glm::vec3 p = last->transform().position();
        if (_trace) *_trace << fmt::format("    {} ended at {:.2f},{:.2f} from lane {:.2f}{}\n", Glyph(_thrownGrade), p.x, p.z, _thrownLane, _thrownBare ? " bare" : "");
        if (_thrownBare) {
            _path.push_back({p.z, p.x - _thrownLane});
            Learnt& l = _learnt[_thrownGrade];
            const int bins = static_cast<int>(kBackWall / kDepthStep) + 1;
            l.stray.resize(static_cast<std::size_t>(bins), 0.0f);
            // Each depth takes the stray of the first frame that got that deep; past where it
            // ended, where it ended.
            for (int b = 0; b < bins; ++b) {
                const float depth = static_cast<float>(b) * kDepthStep;
                float stray = _path.back().y;
                for (const glm::vec2& s : _path)
                    if (s.x >= depth) {
                        stray = s.y;
                        break;
                    }
                l.stray[static_cast<std::size_t>(b)] = TapAim::Learn(l.stray[static_cast<std::size_t>(b)], l.samples, stray);
            }
            l.reach = TapAim::Learn(l.reach, l.samples, p.z);
            ++l.samples;
        }
    }
    _thrown = nullptr;
    _watched = false;
    _path.clear();
}

float TapThrower::Learnt::StrayAt(float ahead) const {
    if (stray.empty()) return 0.0f;
    const float at = std::clamp(ahead / kDepthStep, 0.0f, static_cast<float>(stray.size() - 1));
    const auto i = static_cast<std::size_t>(at);
    const std::size_t j = std::min(i + 1, stray.size() - 1);
    const float t = at - static_cast<float>(i);
    return stray[i] + t * (stray[j] - stray[i]);
}

void TapThrower::Throw(const ThrowContext& c, PointerScript& script) {
    _trace = c.trace;
    LearnFromLastThrow();
    const int grade = c.letter.ID();
    const glm::vec3 here = c.letter.transform().position();
    const Learnt learnt = _learnt.count(grade) ? _learnt[grade] : Learnt{};

    TapStrategy::Arena arena;
    arena.left = c.points.LeftMoveLimit()->position().x;
    arena.right = c.points.RightMoveLimit()->position().x;
    arena.flight.releaseY = here.y;
    arena.flight.gravity = -FourthLetterMover::kGravityY;
    arena.reach = learnt.reach;
    arena.strayAt = [learnt](float ahead) { return learnt.StrayAt(ahead); };
    for (const DropStrategy::Letter& l : c.arena.letters)
        arena.letters.push_back({l.grade, {l.position.x, l.position.z}, l.needed});
    Scene& scene = c.scene;
    const TapFlight flight = arena.flight;
    arena.solidAhead = [&scene, flight](float x) { return SolidAhead(scene, flight, x); };

    const TapStrategy::Plan plan = TapStrategy::Choose(arena, grade, c.needed);
    const float lane = plan.lane;
    if (c.trace) {
        std::string seen;
        for (const TapStrategy::Letter& l : arena.letters)
            seen += fmt::format(" {}{}@{:.1f},{:.1f}", Glyph(l.grade), l.needed ? "*" : "", l.at.x, l.at.y);
        *c.trace << fmt::format("  tap {}{} lane {:.2f} ({} {:.2f},{:.2f}; solid {:.1f}):{}\n", Glyph(grade), c.needed ? "*" : "",
                                lane, plan.twin ? "twin" : "place", plan.at.x, plan.at.y, arena.solidAhead(plan.lane), seen);
    }

    const float dx = TapAim::SlidePixels(here.x, lane, arena.left, arena.right);
    const glm::ivec2 screen = input::Screen::Get().size();
    const glm::vec2 start{static_cast<float>(screen.x) * 0.5f - dx * 0.5f, static_cast<float>(screen.y) * 0.45f};
    const int frames = std::max(3, static_cast<int>(std::abs(dx) / kGlidePixelsPerFrame) + 1);
    script.Press(start);
    script.MoveTo(start + glm::vec2(dx, 0.0f), frames);
    script.Wait(3);
    script.Release();

    _thrown = &c.letter;
    _thrownGrade = grade;
    _thrownLane = lane;
    _thrownBare = plan.twin == nullptr && TapStrategy::ThrowDown(arena, plan.lane).met == nullptr;
    _startZ = here.z;
    _path.clear();
    script.Then([this](PointerScript& s) { Watch(s, 0); });
}

}  // namespace jw::game
