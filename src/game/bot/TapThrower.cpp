#include "game/bot/TapThrower.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "game/mechanics/FourthLetterMover.h"
#include "game/puzzle/Alphabet.h"
#include "game/puzzle/JellyLetter.h"
#include "game/puzzle/SpawnPoint.h"
#include "game/puzzle/obstacles/IceCube.h"

namespace jw::game {

namespace {

constexpr int kWatchFrames = 300;
constexpr float kRestSpeed = 0.6f;
constexpr int kRestFrames = 20;
constexpr std::size_t kPathsKept = 3;
constexpr float kBackWall = 14.0f;
constexpr float kFirstReach = 12.4f;  // about where a throw ends before any has been seen: near the back

char Glyph(int grade) { return static_cast<char>(Alphabet::CharacterOf(grade)); }

// The first solid thing ahead in lane x: rays along the flight at the letter's bottom, at its
// middle and both sides, and on along the floor once it is down.
float SolidAhead(Scene& scene, const TapFlight& flight, float x) {
    constexpr float kBottom = 0.25f;  // a flying letter clears a metre-high pillar 4 m out
    constexpr float kFloor = 0.25f;
    constexpr float kStep = 0.5f;
    float first = kBackWall;
    for (float side : {-0.35f, 0.0f, 0.35f}) {
        for (float z = 0.0f; z < first; z += kStep) {
            const glm::vec3 from{x + side, std::max(flight.HeightAfter(z) - kBottom, kFloor), z};
            const glm::vec3 to{x + side, std::max(flight.HeightAfter(z + kStep) - kBottom, kFloor), z + kStep};
            physics::RaycastHit hit;
            if (physics::Physics::Raycast(scene, from, glm::normalize(to - from), hit, glm::distance(from, to),
                                          physics::Physics::kDefaultRaycastLayers,
                                          physics::QueryTriggerInteraction::Ignore)) {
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
        return;
    }
    const glm::vec3 p = letter->transform().position();
    _path.push_back({p.x - _thrownLane, p.y, p.z});
    // Slow for a moment is not at rest: a bounce's top and a roll's turn are slow too.
    const bool slow = p.z > _startZ + 2.0f && p.y < 1.2f && glm::length(letter->GetVelocity()) < kRestSpeed;
    _slowFrames = slow ? _slowFrames + 1 : 0;
    const bool resting = _slowFrames >= kRestFrames;
    if (!resting && frame < kWatchFrames) script.Then([this, frame](PointerScript& s) { Watch(s, frame + 1); });
}

void TapThrower::LearnFromLastThrow() {
    // The arena is calm again. A throw that came near no letter on its way shows what its grade
    // does by itself, to where it lies now.
    JellyLetter* last = _thrown.Get();
    if (last && !last->IsDestroying()) {
        const glm::vec3 p = last->transform().position();
        _path.push_back({p.x - _thrownLane, p.y, p.z});
        bool alone = true;
        for (const glm::vec3& s : _path)
            for (const glm::vec2& l : _lying)
                if (s.y < TapStrategy::kAirborne &&
                    glm::distance(l, glm::vec2(_thrownLane + s.x, s.z)) < TapStrategy::kTouch + 0.2f)
                    alone = false;
        // Up against a crate or pillar it shows that obstacle, not its grade; one that brushed a
        // letter is still a better guess than none.
        const bool open = _thrownSolid > kBackWall - 0.5f;
        std::vector<TapStrategy::Path>& known = _paths[_thrownGrade];
        const bool learn = open && (alone || known.empty());
        if (learn) {
            // A guess from a brushed throw gives way to the first clean one.
            if (known.size() == 1 && !_knownClean[_thrownGrade]) known.clear();
            known.insert(known.begin(), _path);
            if (known.size() > kPathsKept) known.pop_back();
            _knownClean[_thrownGrade] = alone;
        }
        if (_trace)
            *_trace << fmt::format("    {} ended at {:.2f},{:.2f} from lane {:.2f}{}{}\n", Glyph(_thrownGrade), p.x,
                                   p.z, _thrownLane, alone ? ", alone" : "", learn ? ": learnt" : "");
    }
    _thrown = nullptr;
    _path.clear();
}

void TapThrower::Throw(const ThrowContext& c, PointerScript& script) {
    _trace = c.trace;
    _previous = _thrown.Get();
    _previousGrade = _thrownGrade;
    _previousLane = _thrownLane;
    LearnFromLastThrow();
    const int grade = c.letter.ID();
    const glm::vec3 here = c.letter.transform().position();

    TapStrategy::Arena arena;
    arena.left = c.points.LeftMoveLimit()->position().x;
    arena.right = c.points.RightMoveLimit()->position().x;
    TapFlight flight;
    flight.releaseY = here.y;
    flight.gravity = -FourthLetterMover::kGravityY;
    const auto learnt = _paths.find(grade);
    const bool known = learnt != _paths.end() && !learnt->second.empty();
    if (known) arena.paths = learnt->second;
    else arena.paths.push_back(TapStrategy::StraightPath(flight, kFirstReach));
    for (const DropStrategy::Letter& l : c.arena.letters)
        arena.letters.push_back({l.grade, {l.position.x, l.position.z}, l.needed});
    Scene& scene = c.scene;
    for (IceCube* ice : scene.FindObjectsOfType<IceCube>())
        // A broken cube has put its collider away.
        if (!ice->gameObject().GetComponentsInChildren<physics::BoxCollider>().empty())
            arena.ice.push_back({ice->transform().position().x, ice->transform().position().z});
    arena.solidAhead = [&scene, flight](float x) { return SolidAhead(scene, flight, x); };

    TapStrategy::Plan plan = TapStrategy::Choose(arena, grade, c.needed);
    // Its twin was the last throw and lies where that throw's path ended: the same lane again,
    // unless another lane makes their merge against a letter of the next grade, so it climbs on.
    const JellyLetter* previous = _previous.Get();
    const bool again = c.needed && previous && !previous->IsDestroying() && _previousGrade == grade && !plan.climbs;
    if (again) {
        plan.lane = _previousLane;
        plan.twin = nullptr;
        plan.at = {previous->transform().position().x, previous->transform().position().z};
    }
    if (c.trace) {
        std::string seen;
        for (const TapStrategy::Letter& l : arena.letters)
            seen += fmt::format(" {}{}@{:.1f},{:.1f}", Glyph(l.grade), l.needed ? "*" : "", l.at.x, l.at.y);
        *c.trace << fmt::format("  tap {}{} lane {:.2f} ({} {:.2f},{:.2f}{}):{}\n", Glyph(grade), c.needed ? "*" : "",
                                plan.lane,
                                again         ? "again"
                                : plan.climbs ? "climb"
                                : plan.twin   ? "twin"
                                              : "place",
                                plan.at.x, plan.at.y, known ? "" : ", unlearnt", seen);
    }

    const float dx = TapAim::SlidePixels(here.x, plan.lane, arena.left, arena.right);
    SlideAndLetGo(script, dx, 3);

    _thrown = &c.letter;
    _thrownGrade = grade;
    _thrownLane = std::clamp(plan.lane, arena.left, arena.right);
    _thrownSolid = arena.solidAhead(_thrownLane);
    _lying.clear();
    for (const TapStrategy::Letter& l : arena.letters) _lying.push_back(l.at);
    _startZ = here.z;
    _slowFrames = 0;
    _path.clear();
    script.Then([this](PointerScript& s) { Watch(s, 0); });
}

}  // namespace jw::game
