#include "game/bot/LauncherThrower.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <iostream>
#include <ostream>

#include <fmt/format.h>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/input/Screen.h"
#include "engine/render/LineRenderer.h"
#include "game/bot/LauncherAim.h"
#include "game/core/Alphabet.h"
#include "game/core/JellyLetter.h"
#include "game/mechanics/ThirdLetterMover.h"

namespace jw::game {

namespace {

constexpr float kGlidePixelsPerFrame = 40.0f;
// A preview that comes down farther than this from the aimed spot is corrected once before letting go.
constexpr float kPreviewTolerance = 0.4f;

// Where the preview's line first comes down through `height`, or none while the line is hidden.
std::optional<glm::vec2> PreviewLanding(Scene& scene, float height) {
    GameObject* preview = scene.Find("Preview");
    const auto* line = preview ? preview->GetComponent<render::LineRenderer>() : nullptr;
    if (!line || !line->enabled()) return std::nullopt;
    for (int i = 1; i < line->positionCount(); ++i) {
        const glm::vec3 a = line->GetPosition(i - 1), b = line->GetPosition(i);
        if (b.y < a.y && a.y >= height && b.y < height) {
            const float t = (a.y - height) / (a.y - b.y);
            const glm::vec3 p = a + t * (b - a);
            return glm::vec2(p.x, p.z);
        }
    }
    return std::nullopt;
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
    std::ostream* trace = c.trace ? c.trace : (std::getenv("JW_LAUNCHER_TRACE") ? &std::cerr : nullptr);
    const int grade = c.letter.ID();
    const LaunchModel model = ModelOf(c);
    const auto drift = _wallDrift.find(grade);
    const LauncherStrategy::Target target =
        LauncherStrategy::Choose(model, c.arena, grade, c.needed, drift == _wallDrift.end() ? 0.0f : drift->second);
    LaunchModel at = model;
    at.landHeight = target.landHeight;
    std::optional<LaunchAim> aim = AimAt(at, target.spot);
    if (!aim) aim = AimAt(at, LauncherStrategy::WallShot(at, 0.0f));
    if (!aim) aim = LaunchAim{};

    if (trace) {
        std::string seen;
        for (const DropStrategy::Letter& l : c.arena.letters)
            seen += fmt::format(" {}{}@{:.1f},{:.1f},{:.1f}", static_cast<char>(Alphabet::CharacterOf(l.grade)), l.needed ? "*" : "",
                                l.position.x, l.position.z, l.position.y);
        *trace << fmt::format("  launch {}{} {} at {:.1f},{:.1f}: turn {:.1f} strength {:.2f}:{}\n",
                              static_cast<char>(Alphabet::CharacterOf(grade)), c.needed ? "*" : "",
                              target.kind == LauncherStrategy::Kind::Twin ? "twin" : "wall", target.spot.x, target.spot.y,
                              aim->yaw, aim->strength, seen);
    }

    const glm::ivec2 screen = input::Screen::Get().size();
    const glm::vec2 press{static_cast<float>(screen.x) * 0.5f, static_cast<float>(screen.y) * 0.6f};
    const int frames = std::max(3, static_cast<int>(glm::length(aim->slide) / kGlidePixelsPerFrame) + 1);
    script.Press(press);
    script.MoveTo(press + aim->slide, frames);
    // The preview shows the aim as it was before a frame's change: a hair more slide brings it up to date.
    script.MoveTo(press + aim->slide + glm::vec2(0.01f, 0.0f), 1);
    Scene* scene = &c.scene;
    const glm::vec2 spot = target.spot;
    const float height = target.landHeight;
    const LaunchModel m = at;
    script.Then([scene, spot, height, m, press, trace](PointerScript& s) {
        const std::optional<glm::vec2> seen = PreviewLanding(*scene, height);
        if (!seen || glm::distance(*seen, spot) < kPreviewTolerance) return;
        // The frame ran at another pace than assumed: aim again for the spot shifted by the miss.
        const std::optional<LaunchAim> again = AimAt(m, spot + (spot - *seen));
        if (trace) *trace << fmt::format("    preview came down at {:.2f},{:.2f}: slide again\n", seen->x, seen->y);
        if (again) s.MoveTo(s.position() + (again->slide - (s.position() - press)), 4);
    });
    script.Wait(2);
    script.Release();

    _thrown = &c.letter;
    _thrownGrade = grade;
    _thrownKind = target.kind;
    _struckAt = target.kind == LauncherStrategy::Kind::Wall ? model.from.x + (target.spot.x - model.from.x) *
                                                                                  (LauncherStrategy::kWallZ - model.from.z) /
                                                                                  (target.spot.y - model.from.z)
                                                            : target.spot.x;
}

}  // namespace jw::game
