// Prints key=value lines: the cost of one trajectory preview in the shipped launcher scene (100 hand
// steps of its copy scene with the arena's obstacles), and the frame cost of each throwing scene
// with 40 letters in its arena. Run from an optimised build; the figures are wall-clock means.

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "HeadlessGame.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/haptics/Haptics.h"
#include "engine/haptics/RecordingHapticBackend.h"
#include "engine/render/LineRenderer.h"
#include "game/levels/Level.h"
#include "game/mechanics/LetterMover.h"
#include "game/mechanics/Projection.h"
#include "game/puzzle/JellyLetter.h"
#include "game/puzzle/LetterSpawner.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr float kFrame = 1.0f / 60.0f;

double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

class Stage {
public:
    explicit Stage(const std::string& scenePath)
        : _game(std::filesystem::temp_directory_path() / "jw-bench-mechanics") {
        engine().Service<jw::haptics::Haptics>().UseBackend(std::make_unique<jw::haptics::RecordingHapticBackend>());
        if (const int index = _game.SceneIndex(scenePath); index >= 0) engine().scenes().LoadSceneNow(index);
        for (int i = 0; i < 30; ++i) engine().Frame(kFrame);
    }
    jw::Engine& engine() { return _game.engine(); }
    jw::Scene& scene() { return engine().scenes().activeScene(); }

private:
    jw::bench::HeadlessGame _game;
};

void PreviewCost() {
    Stage stage("scenes/launcher.json");
    jw::game::Projection* projection = stage.scene().FindObjectOfType<jw::game::Projection>();
    if (!projection) {
        std::printf("preview_error=no Projection in the launcher scene\n");
        return;
    }
    const glm::vec3 from{0.0f, 2.4f, 0.0f};
    const glm::quat aim = glm::angleAxis(glm::radians(-50.0f), glm::vec3(1, 0, 0));
    const glm::vec3 velocity = aim * glm::vec3(0, 0, 1) * 55.0f;
    for (int i = 0; i < 5; ++i) projection->SimulateTrajectory(from, aim, velocity);
    const int runs = 200;
    const auto t0 = Clock::now();
    for (int i = 0; i < runs; ++i) projection->SimulateTrajectory(from, aim, velocity);
    const double ms = Ms(Clock::now() - t0) / runs;
    std::printf("preview_steps=100\npreview_obstacle_copies=%zu\npreview_ms=%.3f\n", projection->GhostObjects().size(),
                ms);
    stage.engine().Frame(kFrame);  // the ghosts of the runs go at the end of a frame
}

// How far the letter's first landing lies from the preview's line in the shipped launcher scene,
// for a press and release without moving (strength 40). The letter takes its push from its
// particles' mass and the solver's top speed, so this shows how well the scene's letters match the
// ghost.
void LandingOffPreview() {
    Stage stage("scenes/launcher.json");
    jw::game::LetterMover* mover = stage.scene().FindObjectOfType<jw::game::LetterMover>();
    jw::game::Projection* projection = stage.scene().FindObjectOfType<jw::game::Projection>();
    stage.scene().FindObjectOfType<jw::game::Level>()->Init(*stage.scene().FindObjectOfType<jw::game::LetterSpawner>());
    mover->ChangeActiveState(true);
    for (int i = 0; i < 60; ++i) stage.engine().Frame(kFrame);
    jw::Ref<jw::game::JellyLetter> letter = mover->CurrentLetter();
    if (!letter) {
        std::printf("landing_error=no letter in hand\n");
        return;
    }
    const float startY = letter->transform().position().y;
    mover->OnButtonDown();
    mover->OnButtonUp();
    const jw::render::LineRenderer& line = *projection->gameObject().GetComponent<jw::render::LineRenderer>();
    float peak = startY;
    for (int i = 0; i < 300 && letter; ++i) {
        stage.engine().Frame(kFrame);
        const glm::vec3 p = letter->transform().position();
        peak = std::max(peak, p.y);
        if (peak > startY + 1.0f && p.y < 1.2f) break;
    }
    const glm::vec3 landing = letter->transform().position();
    float best = 1e9f;
    for (int i = 0; i + 1 < line.positionCount(); ++i) {
        const glm::vec3 a = line.GetPosition(i), b = line.GetPosition(i + 1), ab = b - a;
        const float t = glm::clamp(glm::dot(landing - a, ab) / std::max(glm::dot(ab, ab), 1e-9f), 0.0f, 1.0f);
        best = std::min(best, glm::distance(landing, a + t * ab));
    }
    std::printf("launcher_landing_z=%.2f\nlauncher_landing_off_preview_m=%.2f\n", landing.z, best);
}

void FrameCost(const std::string& name, const std::string& path) {
    Stage stage(path);
    jw::game::LetterSpawner* spawner = stage.scene().FindObjectOfType<jw::game::LetterSpawner>();
    if (!spawner) {
        std::printf("%s_error=no spawner\n", name.c_str());
        return;
    }
    // Forty letters spread over the arena, falling and settling; the few pairs of one grade that
    // touch merge as in play, so the count at the end is printed beside the cost.
    for (int i = 0; i < 40; ++i) {
        const float x = -3.0f + 1.5f * static_cast<float>(i % 5);
        const float z = 2.0f + 1.6f * static_cast<float>((i / 5) % 8);
        const float y = 1.0f + 1.4f * static_cast<float>(i / 20);
        spawner->SpawnJellyLetter(i % 26, {x, y, z}, glm::quat(1, 0, 0, 0), false);
    }
    for (int i = 0; i < 30; ++i) stage.engine().Frame(kFrame);
    const int frames = 300;
    const auto t0 = Clock::now();
    for (int i = 0; i < frames; ++i) stage.engine().Frame(kFrame);
    const double ms = Ms(Clock::now() - t0) / frames;
    std::size_t letters = stage.scene().FindObjectsOfType<jw::game::JellyLetter>().size();
    std::printf("%s_letters_at_end=%zu\n%s_frame_ms=%.3f\n", name.c_str(), letters, name.c_str(), ms);
}

}  // namespace

int main() {
    PreviewCost();
    LandingOffPreview();
    FrameCost("sling", "scenes/sling.json");
    FrameCost("launcher", "scenes/launcher.json");
    FrameCost("tap", "scenes/tap.json");
    return 0;
}
