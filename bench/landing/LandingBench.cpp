// A letter's landing, one key=value line per case:
//   case=game   the level's first letter let go from the drop scene's aim point, as the player's
//               release does, onto the arena floor (headless, the scene's own solver and letters)
//   case=bare   the same blueprint dropped from the same height onto a floor in a solver with
//               default settings and the scene's gravity: what the solver alone gives
// Figures, from the first frame the letter touches the floor:
//   impact_mps     its speed the frame before it touches
//   peak_squash    the largest loss of height, as a share of the resting height
//   squash_frames  frames the first squash lasts, squashed by more than 10 % (how long it is seen)
//   frames_over_5  frames in which the letter is squashed or stretched by more than 5 % of its
//                  final height
//   swings         times the height crosses its final value by more than 1 % (the wobble)
//   settle_s       seconds until the height stays within 2 % of its final value and the centre
//                  within 2 cm of where it ends (wobble and hop both over)
//   hop_m          how far the centre rises, after the deepest squash, above where it comes to rest
//   lift_m         the largest gap between the floor and the letter's lowest point after the
//                  deepest squash (0: it never leaves the floor)
//   roll_deg       the largest turn from its pose at the touch (a letter that rolls over lands
//                  reading upside down)
//   turned_deg     how far the letter has turned from its pose at the release by the end
//   mesh_peak      (game) the peak squash of the drawn, skinned mesh, which is what a player sees
//   mesh_frames    (game) frames the drawn mesh's first squash lasts, squashed by more than 10 %
// Height is measured along the letter's own up axis, from its particles (and for mesh_peak from
// its skinned vertices), so a letter that tips over is still measured upright.

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <span>
#include <vector>

#include <glm/gtc/quaternion.hpp>

#include "HeadlessGame.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/softbody/ParticleSolver.h"
#include "engine/softbody/SoftBodyActor.h"
#include "engine/softbody/SoftBodySkinner.h"
#include "engine/softbody/SoftBodySolver.h"
#include "game/levels/ScreenSwithcer.h"
#include "game/puzzle/JellyLetter.h"
#include "game/puzzle/LetterSpawner.h"

using namespace jw;
using bench::HeadlessGame;

namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr int kFrames = 180;  // three seconds from the release

// Extent along the body's up axis of a set of points given in the solver frame.
float Height(std::span<const glm::vec4> pos, softbody::ParticleRange r, const softbody::ActorState& st) {
    const glm::quat toBody = glm::conjugate(st.rotation);
    float lo = 1e30f, hi = -1e30f;
    for (std::uint32_t i = r.first; i < r.first + r.count; ++i) {
        const float y = (toBody * (glm::vec3(pos[i]) - st.centre)).y;
        lo = std::min(lo, y);
        hi = std::max(hi, y);
    }
    return hi - lo;
}

float RestHeight(const std::vector<glm::vec3>& points, float scale) {
    float lo = 1e30f, hi = -1e30f;
    for (const glm::vec3& p : points) {
        lo = std::min(lo, p.y);
        hi = std::max(hi, p.y);
    }
    return (hi - lo) * scale;
}

struct Track {
    std::vector<float> ratio;      // height / resting height, frame by frame from the release
    std::vector<float> meshRatio;  // the same for the drawn mesh (game cases only)
    std::vector<float> centreY;    // the body's centre of mass, solver frame
    std::vector<float> lowY;       // its lowest point, solver frame
    std::vector<float> speed;      // of its centre of mass
    std::vector<glm::quat> pose;
    int touch = -1;  // first frame in contact with the floor

    void Add(float heightRatio, const softbody::ActorState& st) {
        ratio.push_back(heightRatio);
        centreY.push_back(st.centre.y);
        lowY.push_back(st.boundsMin.y);
        speed.push_back(glm::length(st.linearVelocity));
        pose.push_back(st.rotation);
    }
};

float TurnDeg(const glm::quat& from, const glm::quat& to) {
    return glm::degrees(glm::angle(to * glm::conjugate(from)));
}

// How many frames the first squash of more than 10 % lasts.
int FirstSquashFrames(std::span<const float> ratio) {
    std::size_t i = 0;
    while (i < ratio.size() && ratio[i] >= 0.9f) ++i;
    int frames = 0;
    for (; i < ratio.size() && ratio[i] < 0.9f; ++i) ++frames;
    return frames;
}

void Print(const char* name, const Track& t) {
    if (t.touch < 0) {
        std::printf("landing case=%s error=never_landed\n", name);
        return;
    }
    // Heights from here on are taken relative to the letter's height in the air just before it
    // touched, and the wobble relative to where it ends.
    const std::size_t touch = static_cast<std::size_t>(t.touch);
    const float before = touch > 0 ? t.ratio[touch - 1] : t.ratio.front();
    std::vector<float> after(t.ratio.begin() + t.touch, t.ratio.end());
    for (float& r : after) r /= before;
    const float final = after.back();
    float peak = 0.0f;
    std::size_t deepest = 0;
    int over5 = 0, swings = 0, side = 0, settle = 0;
    for (std::size_t i = 0; i < after.size(); ++i) {
        if (1.0f - after[i] > peak) {
            peak = 1.0f - after[i];
            deepest = i;
        }
        if (std::fabs(final - after[i]) > 0.05f) ++over5;
        const float d = after[i] - final;
        const int s = d > 0.01f ? 1 : d < -0.01f ? -1 : 0;
        if (s != 0 && s != side) {
            if (side != 0) ++swings;
            side = s;
        }
        if (std::fabs(d) > 0.02f || std::fabs(t.centreY[touch + i] - t.centreY.back()) > 0.02f)
            settle = static_cast<int>(i) + 1;
    }
    // After the deepest squash: how high the centre rises above where it comes to rest, how far
    // the letter leaves the floor, and how far it turns from its pose at the touch.
    float hop = 0.0f, lift = 0.0f, roll = 0.0f;
    for (std::size_t i = touch + deepest; i < t.centreY.size(); ++i) {
        hop = std::max(hop, t.centreY[i] - t.centreY.back());
        lift = std::max(lift, t.lowY[i] - t.lowY.back());  // it ends resting on the floor
    }
    for (std::size_t i = touch; i < t.pose.size(); ++i) roll = std::max(roll, TurnDeg(t.pose[touch], t.pose[i]));
    const float impact = touch > 0 ? t.speed[touch - 1] : t.speed.front();
    std::printf(
        "landing case=%s impact_mps=%.1f peak_squash=%.3f squash_frames=%d frames_over_5=%d swings=%d "
        "settle_s=%.2f hop_m=%.3f lift_m=%.3f roll_deg=%.0f turned_deg=%.0f",
        name, impact, peak, FirstSquashFrames(after), over5, swings, static_cast<float>(settle) * kFrame, hop, lift,
        roll, TurnDeg(t.pose.front(), t.pose.back()));
    if (!t.meshRatio.empty()) {
        float meshPeak = 0.0f;
        for (std::size_t i = touch; i < t.meshRatio.size(); ++i) meshPeak = std::max(meshPeak, 1.0f - t.meshRatio[i]);
        const int meshFrames = FirstSquashFrames(std::span(t.meshRatio).subspan(touch));
        std::printf(" mesh_peak=%.3f mesh_frames=%d", meshPeak, meshFrames);
    }
    std::printf("\n");
}

// The drop scene on its first level, on the game screen; null (and a line said) when it is not.
game::LetterSpawner* OpenDropScene(HeadlessGame& headless) {
    Engine& engine = headless.engine();
    const int index = headless.SceneIndex("scenes/drop.json");
    if (index < 0) {
        std::printf("landing case=game error=no_drop_scene\n");
        return nullptr;
    }
    engine.scenes().LoadSceneNow(index);
    Scene& scene = engine.scenes().activeScene();
    for (int i = 0; i < 600 && !HeadlessGame::PlayButtonLive(scene); ++i) engine.Frame(kFrame);
    auto* switcher = scene.FindObjectOfType<game::ScreenSwithcer>();
    auto* spawner = scene.FindObjectOfType<game::LetterSpawner>();
    if (!switcher || !spawner) {
        std::printf("landing case=game error=no_spawner\n");
        return nullptr;
    }
    switcher->ShowGameScreen();
    return spawner;
}

// Follows a letter from the release for three seconds; returns the height it fell from.
float Follow(Engine& engine, game::JellyLetter& letter, const char* name) {
    auto* actor = letter.GetComponent<softbody::SoftBodyActor>();
    auto* skinner = letter.GetComponent<softbody::SoftBodySkinner>();
    softbody::SoftBodySolver* solver = actor ? actor->solver() : nullptr;
    const softbody::ParticleBlueprint* blueprint = actor ? actor->blueprint() : nullptr;
    if (!solver || !blueprint) {
        std::printf("landing case=%s error=no_soft_body\n", name);
        return -1.0f;
    }
    const float scale = actor->scaleInSolver().y;
    const float rest = RestHeight(blueprint->restPositions, scale);
    const float meshRest = blueprint->mesh ? RestHeight(blueprint->mesh->positions, 1.0f) : 0.0f;
    const float startY = actor->state() ? actor->state()->centre.y : 0.0f;
    const float touchY = blueprint->particleRadius * scale + 0.03f;  // particle centres one radius over the floor
    Track track;
    for (int f = 0; f < kFrames && actor->inSolver(); ++f) {
        engine.Frame(kFrame);
        const softbody::ActorState* st = actor->state();
        if (!st) break;
        track.Add(Height(solver->solver().positions(), actor->particles(), *st) / rest, *st);
        if (track.touch < 0 && st->boundsMin.y < touchY) track.touch = f;
        if (skinner && meshRest > 0.0f) {
            skinner->Skin();
            if (const auto mesh = skinner->mesh()) {
                float lo = 1e30f, hi = -1e30f;
                for (const glm::vec3& p : mesh->positions) {
                    lo = std::min(lo, p.y);
                    hi = std::max(hi, p.y);
                }
                track.meshRatio.push_back((hi - lo) / meshRest);
            }
        }
    }
    if (std::getenv("LANDING_SERIES"))
        for (std::size_t i = 0; i < track.ratio.size(); ++i)
            std::printf("series case=%s frame=%zu ratio=%.3f mesh=%.3f y=%.3f low=%.3f turn=%.0f\n", name, i,
                        track.ratio[i], i < track.meshRatio.size() ? track.meshRatio[i] : 0.0f, track.centreY[i],
                        track.lowY[i], TurnDeg(track.pose.front(), track.pose[i]));
    Print(name, track);
    return startY;
}

// The same blueprint from the same height on a floor, in a solver of default settings.
void BareCase(const softbody::ParticleBlueprint& blueprint, float startY, glm::vec3 gravity) {
    softbody::ParticleSolver solver;
    solver.SetGravity(gravity);
    solver.AddCollider(softbody::ColliderShape::Box({10.0f, 0.5f, 10.0f}), {0.0f, -0.5f, 0.0f}, glm::quat(1, 0, 0, 0));
    const softbody::ActorId id = solver.AddActor(blueprint, {.position = {0.0f, startY, 0.0f}});
    const float rest = RestHeight(blueprint.restPositions, 1.0f);
    const float touchY = blueprint.particleRadius + 0.03f;
    Track track;
    for (int f = 0; f < kFrames; ++f) {
        solver.Step(kFrame);
        const softbody::ActorState* st = solver.ActorStateOf(id);
        track.Add(Height(solver.positions(), solver.ActorParticles(id), *st) / rest, *st);
        if (track.touch < 0 && st->boundsMin.y < touchY) track.touch = f;
    }
    if (std::getenv("LANDING_SERIES"))
        for (std::size_t i = 0; i < track.ratio.size(); ++i)
            std::printf("series case=bare frame=%zu ratio=%.3f y=%.3f low=%.3f turn=%.0f\n", i, track.ratio[i],
                        track.centreY[i], track.lowY[i], TurnDeg(track.pose.front(), track.pose[i]));
    Print("bare", track);
}

}  // namespace

int main() {
    Log::Init({}, true);
    Log::SetQuiet(true);
    {
        HeadlessGame headless(std::filesystem::temp_directory_path() / "jellyword-landing-bench");
        Engine& engine = headless.engine();
        // The level's first letter, let go from the hand as the player's release does.
        game::LetterSpawner* spawner = OpenDropScene(headless);
        game::JellyLetter* held = nullptr;
        for (int i = 0; spawner && i < 300 && !held; ++i) {
            engine.Frame(kFrame);
            if (game::JellyLetter* l = spawner->CurrentJellyLetter(); l && l->IsAiming()) held = l;
        }
        for (int i = 0; held && i < 30; ++i) engine.Frame(kFrame);  // at the aim point and still
        if (!held) {
            std::printf("landing case=game error=no_letter\n");
            return 1;
        }
        const glm::vec3 aim = held->transform().position();
        const glm::quat pose = held->transform().rotation();
        const int firstGrade = held->ID();
        held->DiactivateAimingMode();
        const auto* blueprint = held->GetComponent<softbody::SoftBodyActor>()->blueprint();
        const float startY = Follow(engine, *held, "game");
        std::printf("landing case=game grade=%d\n", firstGrade);
        // Letters of other shapes from the same point, each in a fresh scene: a tall I, a wide M,
        // an O that can roll.
        for (const auto& [grade, name] : {std::pair{8, "game_I"}, std::pair{12, "game_M"}, std::pair{14, "game_O"}}) {
            spawner = OpenDropScene(headless);
            for (int i = 0; spawner && i < 60; ++i) engine.Frame(kFrame);
            if (!spawner) return 1;
            if (game::JellyLetter* l = spawner->SpawnJellyLetter(grade, aim, pose, false)) Follow(engine, *l, name);
        }
        if (blueprint && startY > 0.0f) {
            auto* solver = engine.scenes().activeScene().FindObjectOfType<softbody::SoftBodySolver>();
            BareCase(*blueprint, startY, solver ? solver->solver().gravity() : glm::vec3(0.0f, -20.0f, 0.0f));
        }
    }
    return 0;
}
