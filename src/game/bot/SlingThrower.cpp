/*
 * Carries out one slingshot throw as queued pointer steps and learns from how it ends. Throw
 * describes the arena to the strategy, turns the chosen target into a pull and queues press, drag,
 * read-back and release. Follow then keeps queueing itself until the letter is merged, at rest or
 * out of time. These steps share _flight, and what they measure adjusts _reach and _fall, which
 * size the next pull.
 */
#include "game/bot/SlingThrower.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <ostream>

#include <fmt/format.h>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/input/Screen.h"
#include "engine/physics/Physics.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/RectTransform.h"
#include "game/bot/SlingStrategy.h"
#include "game/mechanics/SecondLetterMover.h"
#include "game/puzzle/Alphabet.h"
#include "game/puzzle/JellyLetter.h"
#include "game/puzzle/SpawnPoint.h"
#include "game/puzzle/obstacles/IceCube.h"

namespace jw::game {

namespace {

constexpr int kPullFrames = 10;
constexpr float kStanding = 1.2f;    // m: down to a standing letter's height
constexpr float kStillStep = 0.01f;  // m a frame
constexpr int kStillFrames = 12;
constexpr float kLongestFlight = 4.0f;

char Char(int grade) { return static_cast<char>(Alphabet::CharacterOf(grade)); }

// The joystick's base on screen: the stick measures the pull against half its size.
std::optional<ui::Rect> StickBase(Scene& scene) {
    for (ui::Joystick* stick : scene.FindObjectsOfType<ui::Joystick>(true)) {
        const Transform& t = stick->transform();
        if (t.childCount() == 0) continue;
        if (const auto* rect = t.GetChild(0)->gameObject().GetComponent<ui::RectTransform>()) {
            const ui::Rect r = rect->screenRect();
            // A base without width cannot scale a pull; if none qualifies, Throw derives a radius
            // from the screen height.
            if (r.width() > 0.0f) return r;
        }
    }
    return std::nullopt;
}

// A press point from where the pull stays on the screen.
glm::vec2 PressPoint(glm::vec2 pull) {
    const glm::vec2 screen = glm::vec2(input::Screen::Get().size());
    constexpr float kMargin = 12.0f;
    const glm::vec2 fractions[] = {{0.5f, 0.55f}, {0.5f, 0.8f}, {0.5f, 0.3f}, {0.25f, 0.55f}, {0.75f, 0.55f}};
    // The first spot whose pull ends more than 12 px inside the screen wins. On 1080 by 1920, a
    // pull of (0, -1050) from 0.55 of the height ends at 6 and is refused; from 0.8 it ends at
    // 486. If none fits, the first is used anyway.
    for (glm::vec2 f : fractions) {
        const glm::vec2 end = screen * f + pull;
        if (end.x > kMargin && end.y > kMargin && end.x < screen.x - kMargin && end.y < screen.y - kMargin)
            return screen * f;
    }
    return screen * fractions[0];
}

}  // namespace

void SlingThrower::LearnFall(const Flight& f, glm::vec2 touch) {
    const float length = glm::length(f.direction);
    // Guards the divisions below against a very weak pull, or a direction never read back and
    // still zero.
    if (length < 0.3f) return;
    // Metres flown per unit of pull. The stick points back from the flight, hence the minus, and
    // sideways drift drops out of the dot product.
    const float sample = glm::dot(touch - f.release, -f.direction / length) / length;
    // Samples more than a fifth off are ignored, the rest shift the estimate by 30%: at 7.2, a
    // sample of 8.2 gives 7.5 and one of 9 changes nothing.
    if (std::abs(sample - _fall) > 0.2f * _fall) return;
    _fall += (sample - _fall) * 0.3f;
}

void SlingThrower::Learn(const Flight& f, glm::vec2 rest, std::ostream* trace) {
    const float length = glm::length(f.direction);
    if (length < 0.3f) return;
    const glm::vec2 along = -f.direction / length;
    const glm::vec2 moved = rest - f.release;
    const float sample = glm::dot(moved, along) / length;
    if (trace)
        *trace << fmt::format("    rest {:.2f},{:.2f} (aimed {:.2f},{:.2f}) reach {:.2f}\n", rest.x, rest.y, f.target.x,
                              f.target.y, sample);
    // A letter that met another, or a wall, on the way tells little about its own throw.
    if (!f.telling || std::abs(sample - _reach) > 0.3f * _reach || std::abs(rest.x) > 5.0f || rest.y > 15.0f) return;
    ++_samples;
    // The first accepted sample replaces the starting value outright, the second counts half, and
    // from the fourth on each counts a quarter, so the estimate keeps adapting: 21.5 and then 20.5
    // give 21.0.
    const float weight = std::max(0.25f, 1.0f / static_cast<float>(_samples));
    _reach += (sample - _reach) * weight;
}

void SlingThrower::Follow(PointerScript& script, std::ostream* trace) {
    JellyLetter* letter = _flight.letter.Get();
    if (!letter || letter->IsDestroying()) return;  // merged on arrival
    _flight.seconds += Time::deltaTime();
    const glm::vec3 p = letter->transform().position();
    // Must run before landed is set, so that just the first frame below standing height teaches
    // the fall.
    if (p.y < kStanding && !_flight.landed) LearnFall(_flight, {p.x, p.z});
    if (p.y < kStanding) _flight.landed = true;
    // It hops as it skids, slowing at each top: at rest only once it has stayed put a while.
    _flight.still = glm::distance(p, _flight.last) < kStillStep ? _flight.still + 1 : 0;
    _flight.last = p;
    // Stillness counts only after landing. On timeout, a letter that has come down still reports
    // where it is; one that never did teaches nothing.
    if ((_flight.landed && _flight.still >= kStillFrames) || _flight.seconds > kLongestFlight) {
        if (_flight.landed) Learn(_flight, {p.x, p.z}, trace);
        _flight.letter = nullptr;
        return;
    }
    script.Then([this, trace](PointerScript& s) { Follow(s, trace); });
}

void SlingThrower::Throw(const ThrowContext& c, PointerScript& script) {
    const int grade = c.letter.ID();
    const glm::vec3 aim = c.points.MovePoint()->position();
    const glm::vec2 from{aim.x, aim.z};

    SlingAim::Rig rig;
    const std::optional<ui::Rect> base = StickBase(c.scene);
    // Half the shorter side; without a base, 210 px scaled from a screen 1920 px high, so 105 at
    // 960.
    rig.stickRadius = base ? 0.5f * std::min(base->width(), base->max.y - base->min.y)
                           : 210.0f * static_cast<float>(input::Screen::Get().size().y) / 1920.0f;
    rig.maxPull = SecondLetterMover::kMaxPull;
    rig.left = c.points.LeftMoveLimit()->position().x;
    rig.right = c.points.RightMoveLimit()->position().x;
    const float reach = _reach;

    SlingStrategy::Field field;
    field.letters = c.arena.letters;
    for (IceCube* ice : c.scene.FindObjectsOfType<IceCube>())
        if (ice->gameObject().GetComponentInChildren<JellyLetter>(true))
            field.ice.push_back(SlingStrategy::Flat(ice->transform().position()));
    jw::Scene* scene = &c.scene;
    field.clear = [scene](glm::vec2 p) {
        // Anything standing higher than the floor's top near the point: a pillar, a box, a wall.
        constexpr float kRing = 0.7f;
        const glm::vec2 around[] = {{0, 0}, {kRing, 0}, {-kRing, 0}, {0, kRing}, {0, -kRing}};
        // Rays go straight down at the point and 0.7 m to each side, since a letter has width. One
        // high hit refuses the point; a ray that meets nothing does not.
        for (glm::vec2 o : around) {
            physics::RaycastHit hit;
            if (physics::Physics::Raycast(*scene, {p.x + o.x, 6.0f, p.y + o.y}, {0.0f, -1.0f, 0.0f}, hit) &&
                hit.point.y > 0.2f)
                return false;
        }
        return true;
    };
    field.blocked = [scene](glm::vec2 a, glm::vec2 b) {
        // Low down, where the letter skids: a pillar or a box between.
        const glm::vec2 path = b - a;
        const float length = glm::length(path);
        // Coinciding points have nothing between them, and their zero distance could not be
        // divided by.
        if (length < 1e-3f) return false;
        physics::RaycastHit hit;
        return physics::Physics::Raycast(*scene, {a.x, 0.45f, a.y}, glm::vec3(path.x, 0.0f, path.y) / length, hit,
                                         length);
    };
    field.from = from;
    // The margins keep targets off the very shortest throw. The drop limits use the same formulas
    // with _fall, giving where the flight comes down instead of where the skid ends.
    field.nearest = SlingAim::MinRange(reach, rig) + 0.3f;
    field.dropNear = SlingAim::MinRange(_fall, rig) + 0.2f;
    field.dropFar = SlingAim::MaxRange(_fall, rig);
    field.farthest = SlingAim::MaxRange(reach, rig);
    const SlingStrategy::Choice choice = SlingStrategy::Choose(field, grade, c.needed);

    // A drop target is met by the flight itself, so it takes the fall factor; other targets are
    // resting places and take the reach.
    const glm::vec2 pull = SlingAim::PullFor(from, choice.target, choice.drop ? _fall : reach, rig);
    if (c.trace) {
        std::string seen;
        for (const DropStrategy::Letter& l : c.arena.letters)
            seen += fmt::format(" {}{}@{:.1f},{:.1f}", Char(l.grade), l.needed ? "*" : "", l.position.x, l.position.z);
        const glm::vec2 lands = SlingAim::Lands(from, pull, choice.drop ? _fall : reach, rig);
        const std::string at = choice.why == "twin" || choice.why == "ice" || choice.why == "knock"
                                   ? fmt::format(" at {:.2f},{:.2f}", choice.hit.x, choice.hit.y)
                                   : std::string();
        *c.trace << fmt::format(
            "  sling {}{} {}{}{} to {:.2f},{:.2f} pull {:.0f},{:.0f} lands {:.2f},{:.2f} reach {:.2f}:{}\n",
            Char(grade), c.needed ? "*" : "", choice.why, at, choice.drop ? " (from above)" : "", choice.target.x,
            choice.target.y, pull.x, pull.y, lands.x, lands.y, reach, seen);
    }

    const glm::vec2 press = PressPoint(pull);
    script.Press(press);
    script.MoveTo(press + pull, kPullFrames);
    script.Wait(2);
    std::ostream* trace = c.trace;
    _flight = Flight{};
    _flight.letter = &c.letter;
    _flight.target = choice.target;
    // Only a throw onto open ground shows how far letters go by themselves.
    _flight.telling = choice.why == "place";
    // Read back what the finger did: where the letter stands and which way the stick points.
    LetterMover* mover = &c.mover;
    ui::Joystick* stick = c.scene.FindObjectOfType<ui::Joystick>();
    // Queued ahead of Release, while the letter is in hand and the stick is pulled. Without a
    // stick the direction stays zero and both learners skip this throw.
    script.Then([this, mover, stick](PointerScript&) {
        if (JellyLetter* held = mover->CurrentLetter()) {
            const glm::vec3 p = held->transform().position();
            _flight.release = {p.x, p.z};
        }
        if (stick) _flight.direction = stick->Direction();
    });
    script.Release();
    script.Then([this, trace](PointerScript& s) { Follow(s, trace); });
}

}  // namespace jw::game
