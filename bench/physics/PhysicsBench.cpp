// Rigid-body figures, one key=value line per scene:
//   rigid_pile     letters of the font as convex rigid bodies piled in a 3 x 3 m box, per 1/50 s step
//   preview        the trajectory preview's work: clone a ghost into a hand-stepped scene of
//                  obstacle copies, 100 steps, destroy it, while the pile rests in the main scene
//   raycast        one ray down into the pile

#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/ObjectApi.h"
#include "engine/core/Scene.h"
#include "engine/glyphs/GlyphLibrary.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsModule.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

using namespace jw;
using namespace jw::physics;

namespace {

using Clock = std::chrono::steady_clock;
double Ms(Clock::time_point a, Clock::time_point b) { return std::chrono::duration<double, std::milli>(b - a).count(); }

void Box(Scene& scene, const glm::vec3& at, const glm::vec3& size) {
    GameObject* go = scene.CreateGameObject("wall");
    go->transform().SetPosition(at);
    go->AddComponent<BoxCollider>()->SetSize(size);
}

// The floor's top lies at y = 0 and the walls' inner faces at 1.5 either side of the centre (2
// minus half of 1), which gives the 3 x 3 m inside. The walls reach up to y = 7 and the top is
// open. The pile check and the ray grid below rely on these numbers.
void Arena(Scene& scene) {
    Box(scene, {0, -0.5f, 0}, {3, 1, 3});
    Box(scene, {-2, 3, 0}, {1, 8, 3});
    Box(scene, {2, 3, 0}, {1, 8, 3});
    Box(scene, {0, 3, -2}, {3, 8, 1});
    Box(scene, {0, 3, 2}, {3, 8, 1});
}

}  // namespace

int main() {
    Log::Init({}, true);
    Log::SetQuiet(true);
    // Declared before the engine, so it is destroyed after it and outlives the colliders that use
    // its meshes.
    const glyphs::GlyphLibrary glyphs;
    Engine engine;
    physics::Install(engine);
    Physics::SetGravity({0, -20, 0});
    Scene& scene = engine.scenes().CreateScene("arena");
    engine.scenes().SetActiveScene(scene);
    Arena(scene);

    const int letters = 64;
    const auto hullStart = Clock::now();
    std::vector<Rigidbody*> bodies;
    for (int i = 0; i < letters; ++i) {
        const char c = glyphs::GlyphLibrary::Characters()[static_cast<std::size_t>(i) % glyphs.Count()];
        GameObject* go = scene.CreateGameObject(std::string(1, c));
        // Layers of 4 x 4 letters, 0.6 apart and 1.1 above one another. Letter 37 has column 1,
        // row 1 and layer 2, so it starts at (-0.3, 3.2, -0.3).
        go->transform().SetPosition({-0.9f + 0.6f * static_cast<float>(i % 4), 1.0f + 1.1f * static_cast<float>(i / 16),
                                     -0.9f + 0.6f * static_cast<float>((i / 4) % 4)});
        go->transform().SetLocalScale(glm::vec3(0.5f));
        auto* collider = go->AddComponent<MeshCollider>();
        collider->SetConvex(true);
        collider->SetSharedMesh(glyphs.Mesh(c));
        // The result is not needed here; asking for it inside the timed span makes hulls_ms cover
        // the hull.
        collider->hull();
        auto* rb = go->AddComponent<Rigidbody>();
        rb->SetCollisionDetectionMode(CollisionDetectionMode::ContinuousDynamic);
        bodies.push_back(rb);
    }
    // A total for all the letters, creation of objects and components included, not a mean per
    // letter.
    const double hullMs = Ms(hullStart, Clock::now());

    // Falling and piling up (every body awake), then at rest (Bullet lets bodies sleep).
    const float dt = engine.time().fixedDeltaTime;
    const int piling = 300, resting = 300;
    auto t0 = Clock::now();
    for (int i = 0; i < piling; ++i) engine.Frame(dt);
    const double pilingMs = Ms(t0, Clock::now()) / piling;
    // Untimed frames between the two measurements, so that the pile can settle before the resting
    // figure is taken.
    for (int i = 0; i < 700; ++i) engine.Frame(dt);
    t0 = Clock::now();
    for (int i = 0; i < resting; ++i) engine.Frame(dt);
    const double restingMs = Ms(t0, Clock::now()) / resting;
    int outside = 0;
    float fastest = 0.0f;
    std::size_t corners = 0;
    for (Rigidbody* rb : bodies) {
        const glm::vec3 p = rb->transform().position();
        // The limits are the arena's inner faces and floor with 0.1 m to spare, tested on the
        // letter's position rather than its outline.
        if (std::abs(p.x) > 1.6f || std::abs(p.z) > 1.6f || p.y < -0.1f) ++outside;
        fastest = std::max(fastest, glm::length(rb->velocity()));
        corners += rb->gameObject().GetComponent<MeshCollider>()->hull()->vertices.size();
    }
    std::printf(
        "rigid_pile letters=%d hull_corners=%zu hulls_ms=%.2f piling_step_ms=%.3f resting_step_ms=%.3f "
        "outside=%d fastest_mps=%.3f\n",
        letters, corners / bodies.size(), hullMs, pilingMs, restingMs, outside, fastest);

    // The preview: copies of the arena in a scene of their own, a ghost launched into it.
    Scene& simulation = engine.scenes().CreateScene("Simulation", true);
    Arena(simulation);
    // A row of small boxes 0.2 apart, each 0.15 wide, which leaves gaps of 0.05 between them.
    for (int i = 0; i < 15; ++i) Box(simulation, {-1.2f + 0.2f * static_cast<float>(i), 1.5f, 0.5f}, glm::vec3(0.15f));
    Scene& templates = engine.scenes().CreateDormantScene("templates");
    GameObject* ghostTemplate = templates.CreateGameObject("ghost");
    ghostTemplate->AddComponent<SphereCollider>()->SetRadius(0.25f);
    ghostTemplate->AddComponent<Rigidbody>();
    PhysicsWorld& world = simulation.GetOrCreateExtension<PhysicsWorld>();
    const int previews = 200, steps = 100;
    double previewMs = 0.0;
    for (int p = 0; p < previews; ++p) {
        const auto a = Clock::now();
        GameObject& ghost = Instantiate(*ghostTemplate, glm::vec3(0, 6, -1), glm::quat(1, 0, 0, 0));
        // The steps below advance only the simulation scene's world, so the ghost has to be in
        // that scene before it is pushed and stepped.
        engine.scenes().MoveGameObjectToScene(ghost, simulation);
        // The sideways push grows from 0 to 1.99 over the 200 runs, so the previews do not all
        // repeat one path.
        ghost.GetComponent<Rigidbody>()->AddForce({0.01f * static_cast<float>(p), 4, 3}, ForceMode::Impulse);
        for (int s = 0; s < steps; ++s) world.Simulate(dt);
        Destroy(&ghost);
        previewMs += Ms(a, Clock::now());
        // Runs after the clock is read, so the main scene's frame is not part of previewMs. It
        // also gives the destroyed ghost a frame end at which to go before the next run.
        engine.Frame(dt);
    }
    // The 5 added to the letters are the arena's boxes. step_us spreads the whole preview over its
    // steps, cloning and destroying included: 2 ms per preview would print as 20 us.
    std::printf("preview obstacles=%zu steps=%d main_bodies=%d ms=%.3f step_us=%.2f\n", world.bodyCount(), steps,
                letters + 5, previewMs / previews, 1000.0 * previewMs / previews / steps);

    const int rays = 10000;
    int hits = 0;
    t0 = Clock::now();
    for (int r = 0; r < rays; ++r) {
        RaycastHit hit;
        // The rays form a 100 x 100 grid, 0.028 apart, that stays inside the walls: x runs fastest
        // and z moves on after every 100 rays. Ray 250 goes down at x = 0, z = -1.344.
        const float x = -1.4f + 2.8f * static_cast<float>(r % 100) / 100.0f;
        const float z = -1.4f + 2.8f * static_cast<float>(r / 100) / 100.0f;
        hits += Physics::Raycast({x, 10, z}, {0, -1, 0}, hit) ? 1 : 0;
    }
    std::printf("raycast rays=%d hits=%d us=%.3f\n", rays, hits, 1000.0 * Ms(t0, Clock::now()) / rays);
    return 0;
}
