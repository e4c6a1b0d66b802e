#include "game/bot/LauncherThrower.h"

#include <algorithm>
#include <cmath>
#include <ostream>

#include <fmt/format.h>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/input/Screen.h"
#include "engine/render/LineRenderer.h"
#include "game/bot/LauncherAim.h"
#include "game/mechanics/ThirdLetterMover.h"
#include "game/puzzle/Alphabet.h"
#include "game/puzzle/JellyLetter.h"
#include "game/puzzle/obstacles/IceCube.h"

namespace jw::game {

namespace {

constexpr float kGlidePixelsPerFrame = 40.0f;
// A preview that shows the turn or the strength this far off is corrected once before letting go.
constexpr float kTurnTolerance = 0.3f;
constexpr float kStrengthTolerance = 0.15f;

// The throw the preview shows: its line starts out along the launch velocity, bent only by
// gravity, so two tenths of a second in give the turn and the strength on screen.
std::optional<LaunchAim> PreviewedAim(Scene& scene, const LaunchModel& m) {
    GameObject* preview = scene.Find("Preview");
    const auto* line = preview ? preview->GetComponent<render::LineRenderer>() : nullptr;
    constexpr int kPoint = 9;
    if (!line || !line->enabled() || line->positionCount() <= kPoint) return std::nullopt;
    // The physics steps speed before place, so after n steps gravity has pulled n(n+1)/2 dt², not (n dt)²/2.
    const float dt = Time::fixedDeltaTime();
    const float n = kPoint + 1;
    const float fall = m.gravity * dt * dt * n * (n + 1.0f) * 0.5f;
    const glm::vec3 v = (line->GetPosition(kPoint) - m.from + glm::vec3(0.0f, fall, 0.0f)) / (n * dt);
    LaunchAim seen;
    seen.yaw = glm::degrees(std::atan2(v.x, v.z));
    seen.strength = glm::length(v);
    return seen;
}

// The unbroken ice cubes, as the player sees them.
std::vector<LauncherStrategy::Ice> IceIn(Scene& scene) {
    std::vector<LauncherStrategy::Ice> ice;
    for (IceCube* cube : scene.FindObjectsOfType<IceCube>()) {
        Transform* intact = cube->transform().Find("Unbroken");
        if (!intact || !intact->gameObject().activeInHierarchy()) continue;
        const glm::vec3 p = intact->position();
        ice.push_back({{p.x, p.z}, p.y + 0.5f * intact->lossyScale().y});
    }
    return ice;
}

const char* KindName(LauncherStrategy::Kind kind) {
    switch (kind) {
        case LauncherStrategy::Kind::Twin:
            return "twin";
        case LauncherStrategy::Kind::Wall:
            return "wall";
        case LauncherStrategy::Kind::Ice:
            return "ice";
    }
    return "?";
}

LaunchModel ModelOf(const ThrowContext& c) {
    LaunchModel m;
    m.from = c.letter.transform().position();
    m.gravity = -ThirdLetterMover::kGravityY;
    m.turnLimit = ThirdLetterMover::kTurnLimit;
    // Headless runs step a steady frame; the preview check catches any other.
    m.frameTime = Time::deltaTime() > 0.0f ? Time::deltaTime() : m.frameTime;
    return m;
}

}  // namespace

void LauncherThrower::LearnFromLastThrow() {
    // Only a wall throw that is still lying by the wall, unmerged, says how its kind drifts.
    JellyLetter* last = _thrown.Get();
    if (last && _thrownKind == LauncherStrategy::Kind::Wall && last->ID() == _thrownGrade &&
        last->transform().position().z > LauncherStrategy::kWallRow) {
        const float sample = last->transform().position().x - _struckAt;
        auto [it, fresh] = _wallDrift.try_emplace(_thrownGrade, sample);
        if (!fresh) it->second = 0.5f * (it->second + sample);
    }
    _thrown = nullptr;
}

void LauncherThrower::Throw(const ThrowContext& c, PointerScript& script) {
    LearnFromLastThrow();
    std::ostream* trace = c.trace;
    const int grade = c.letter.ID();
    const LaunchModel model = ModelOf(c);
    const auto drift = _wallDrift.find(grade);
    const LauncherStrategy::Target target = LauncherStrategy::Choose(
        model, c.arena, grade, c.needed, drift == _wallDrift.end() ? 0.0f : drift->second, IceIn(c.scene));
    LaunchModel at = model;
    at.landHeight = target.landHeight;
    // Ice too near for a lob to come down on is grazed at the weakest throw, over its far edge.
    const LaunchAim aim = AimNear(at, target.spot);

    if (trace) {
        std::string seen;
        for (const DropStrategy::Letter& l : c.arena.letters)
            seen += fmt::format(" {}{}@{:.1f},{:.1f},{:.1f}", static_cast<char>(Alphabet::CharacterOf(l.grade)),
                                l.needed ? "*" : "", l.position.x, l.position.z, l.position.y);
        *trace << fmt::format("  launch {}{} {} at {:.1f},{:.1f}: turn {:.1f} strength {:.2f}:{}\n",
                              static_cast<char>(Alphabet::CharacterOf(grade)), c.needed ? "*" : "",
                              KindName(target.kind), target.spot.x, target.spot.y, aim.yaw, aim.strength, seen);
    }

    const glm::ivec2 screen = input::Screen::Get().size();
    const glm::vec2 press{static_cast<float>(screen.x) * 0.5f, static_cast<float>(screen.y) * 0.6f};
    const int frames = std::max(3, static_cast<int>(glm::length(aim.slide) / kGlidePixelsPerFrame) + 1);
    script.Press(press);
    script.MoveTo(press + aim.slide, frames);
    // The preview shows the aim as it was before a frame's change: a hair more slide brings it up to date.
    script.MoveTo(press + aim.slide + glm::vec2(0.01f, 0.0f), 1);
    Scene* scene = &c.scene;
    // What the callback adds goes last, so it lets go itself.
    script.Then([scene, at, aim, trace](PointerScript& s) {
        const std::optional<LaunchAim> seen = PreviewedAim(*scene, at);
        if (seen && (std::abs(seen->yaw - aim.yaw) > kTurnTolerance ||
                     std::abs(seen->strength - aim.strength) > kStrengthTolerance)) {
            // The frames ran at another pace than assumed: slide on by what the preview still lacks.
            if (trace)
                *trace << fmt::format("    preview shows turn {:.1f} strength {:.2f}: slide on\n", seen->yaw,
                                      seen->strength);
            const glm::vec2 more = SlideBetween(at, *seen, aim);
            s.MoveTo(s.position() + more, 4);
            s.MoveTo(s.position() + more + glm::vec2(0.01f, 0.0f), 1);
        }
        s.Wait(2);
        s.Release();
    });

    _thrown = &c.letter;
    _thrownGrade = grade;
    _thrownKind = target.kind;
    _struckAt = target.wallX;
}

}  // namespace jw::game
