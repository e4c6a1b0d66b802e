/*
 * Builds a small arena scene as JSON for one throwing mechanic, loads it into a headless engine
 * and plays it with a single simulated finger. The constructor registers component types and
 * assets first, then loads the scene that refers to them by name. StartWithLetterInHand() begins
 * the level and must come before a press that should throw. Press, MoveTo, Drag and Lift share the
 * stored pointer position, and each runs at least one engine frame so that its input is handled
 * before the test looks at the result.
 */
#include "ThrowRig.h"

#include <stdexcept>
#include <vector>

#include <nlohmann/json.hpp>

#include "SceneParts.h"
#include "app/EngineSetup.h"
#include "engine/assets/AssetRegistry.h"
#include "engine/assets/SceneFile.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/input/Screen.h"
#include "engine/physics/PhysicsModule.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/RenderModule.h"
#include "engine/ui/EventSystem.h"
#include "game/GameTypes.h"
#include "game/feedback/AudioManager.h"
#include "game/levels/Level.h"
#include "game/mechanics/ThirdLetterMover.h"
#include "game/puzzle/LetterAssets.h"

namespace jw::game::test {

using nlohmann::json;

namespace {

// Level and LetterSpawner stay qualified: the game has classes of those names.
using parts::Box, parts::Cells, parts::Effects, parts::LetterTemplates, parts::Line, parts::Panel, parts::PanelLabels,
    parts::Point, parts::Rect, parts::RegisterQuietClip, parts::Services, parts::Spawner, parts::Switcher, parts::Vec;

// The objects common to all mechanics are assembled at the end; the branches add the mover and
// what it needs. A mechanic that is neither Sling nor Launcher gets the tap-to-throw mover.
json SceneJson(Mechanic mechanic, int moveCount, float particleMass) {
    // Boxes are placed by their centres, so each is shifted by half its thickness. The floor's top
    // is then at y 0, and the walls' inner faces stand exactly at the half width and the back
    // wall's z, which the tests compare against.
    json arena = {{"name", "Arena"},
                  {"children",
                   {Box("Floor", {0, -0.5f, 12}, {2 * ThrowRig::kHalfWidth, 1, 40}, 6),
                    Box("BackWall", {0, 10, ThrowRig::kBackWallZ + 0.5f}, {2 * ThrowRig::kHalfWidth, 20, 1}),
                    Box("LeftWall", {-ThrowRig::kHalfWidth - 0.5f, 10, 12}, {1, 20, 40}),
                    Box("RightWall", {ThrowRig::kHalfWidth + 0.5f, 10, 12}, {1, 20, 40})}}};

    // Collects the components of the spawner's own object. The mover is added to this list, so it
    // lives beside the spawner.
    json spawnerComponents = json::array({parts::LetterSpawner(0.5f, LetterTemplates(26))});
    json extra = json::array();
    json canvasChildren = json::array(
        {{{"name", "PressArea"},
          {"components",
           {Rect({0, 0}, {1, 1}, {0, 0}), {{"type", "Image"}}, {{"type", "Selectable"}}, {{"type", "GameButton"}}}}}});
    if (mechanic == Mechanic::Sling) {
        spawnerComponents.push_back({{"type", "SecondLetterMover"}});
        // The line's end points repeat the positions of the two RopePoint children. The slingshot
        // tests expect the anchors at exactly these coordinates.
        extra.push_back({{"name", "Rope"},
                         {"components", {{{"type", "ThrowingRope"}}, Line({{-2, 3, 1}, {0, 3, 1}, {2, 3, 1}})}},
                         {"children",
                          {Point("Left", {-2, 3, 1}, {{{"type", "RopePoint"}}}),
                           Point("Right", {2, 3, 1}, {{{"type", "RopePoint"}}})}}});
        extra.push_back(
            {{"name", "AimLine"}, {"components", {{{"type", "ThrowerAimLine"}}, Line({{0, 0, 0}, {0, 0, 0}})}}});
        // Drawn after the press area, so the press that reaches the area starts the stick too.
        canvasChildren.push_back(
            {{"name", "Stick"},
             {"components",
              {Rect({0, 0}, {1, 1}, {0, 0}),
               {{"type", "Joystick"},
                {"fields",
                 {{"_base", "Canvas/Stick/Base"},
                  {"_handle", "Canvas/Stick/Base/Handle"},
                  {"_deadZone", 0.0},
                  {"_floating", true}}}}}},
             {"children",
              {{{"name", "Base"},
                {"components", {Rect({0, 0}, {0, 0}, {260, 260}, {270, 480})}},
                {"children", {{{"name", "Handle"}, {"components", {Rect({0.5f, 0.5f}, {0.5f, 0.5f}, {80, 80})}}}}}}}}});
    } else if (mechanic == Mechanic::Launcher) {
        spawnerComponents.push_back({{"type", "ThirdLetterMover"}});
        // The projection finds its ghost template and the obstacles by path, so renaming
        // "Templates", "Ghost" or "Arena" has to be matched in these fields.
        extra.push_back({{"name", "Preview"},
                         {"components",
                          {{{"type", "Projection"},
                            {"fields",
                             {{"_maxPhysicsFrameIterations", 100},
                              {"_physicObjectTemplate", "Templates/Ghost"},
                              {"_obstaclesParent", "Arena"}}}},
                           Line({})}}});
        // The parent is inactive, so the ghost only serves as a template and takes no part in the
        // scene itself.
        extra.push_back({{"name", "Templates"},
                         {"active", false},
                         {"children",
                          {{{"name", "Ghost"},
                            {"components",
                             {{{"type", "Rigidbody"}, {"fields", {{"_mass", 1.0}}}},
                              {{"type", "SphereCollider"}, {"fields", {{"_radius", 0.5}}}},
                              {{"type", "PhysicObject"}}}}}}}});
    } else {
        spawnerComponents.push_back({{"type", "FourthLetterMover"}});
        // The aim line sits on the spawner's object, not on one of its own, which is why the tap
        // tests look it up under "Spawner". It starts without points.
        spawnerComponents.push_back(Line({}));
    }

    json objects = json::array(
        {Services(json::array({{{"name", "release"}, {"clip", "asset:audio/release"}}}), {{"type", "ShakeIt"}}),
         arena,
         Effects(),
         Switcher(),
         Panel({{"type", "AlphabetPanel"}}, PanelLabels(false)),
         {{"name", "Canvas"},
          {"components",
           {{{"type", "RectTransform"}}, {{"type", "Canvas"}, {"fields", {{"_referenceResolution", {540, 960}}}}}}},
          {"children", canvasChildren}}});
    for (json& e : extra) objects.push_back(std::move(e));
    // Half a turn about the vertical axis: the throws' solver-frame vectors fly along the aim.
    json solver = {{"name", "Solver"},
                   {"transform", {{"euler", Vec({0, 180, 0})}}},
                   {"components",
                    {{{"type", "SoftBodySolver"}, {"fields", {{"_maxSpeed", 100.0}, {"_particleMass", particleMass}}}},
                     {{"type", "JellyCollisionHandler"}}}}};
    // The letter is aimed from (0, 3, 0) and slides between x -3 and 3; the tests rely on these as
    // its start and limits.
    objects.push_back(Spawner(spawnerComponents, {4, 3, -2}, {0, 3, 0}, {-3, 3, 0}, {3, 3, 0}, solver));
    objects.push_back(Cells());
    objects.push_back(parts::Level("QUIZ", moveCount, "A"));
    return {{"objects", objects}};
}

}  // namespace

// Component types, asset kinds and the quiet clip must all be registered before LoadText, because
// the scene's JSON names them and is resolved while it loads.
ThrowRig::ThrowRig(Mechanic mechanic, int moveCount, bool weighedLetters) : _engine(std::make_unique<Engine>()) {
    app::InstallEngine(*_engine, {.audio = false});
    ComponentRegistry& registry = _engine->registry();
    render::Install(*_engine);
    assets::AssetRegistry& assetRegistry = assets::AssetRegistry::Get();
    render::RegisterRenderAssets(assetRegistry);
    physics::Install(*_engine);
    RegisterGameTypes(registry);
    LetterAssets::Register(assetRegistry);
    RegisterQuietClip("release", "release");
    _engine->SetRenderingEnabled(false);
    // Matches the canvas's reference resolution, so a pointer pixel equals a canvas unit and the
    // stick's 260-unit base is 260 pixels wide.
    input::Screen::Get().SetSize(540, 960);
    ui::EventSystem::Get();

    _scene = &_engine->scenes().CreateScene("throw");
    _engine->scenes().SetActiveScene(*_scene);
    // The particle mass is worked out from the launcher's own force divisor and the fixed time
    // step, so it follows a change to either. Rigs without weighed letters pass 0.
    assets::SceneFile::LoadText(
        *_scene,
        SceneJson(mechanic, moveCount,
                  weighedLetters ? 1000.0f * Time::fixedDeltaTime() / ThirdLetterMover::kForceDivisor : 0.0f)
            .dump(),
        "throw-rig.json");
}

// Defined here because destroying the unique_ptr needs the full Engine type.
ThrowRig::~ThrowRig() = default;

LetterSpawner& ThrowRig::spawner() const { return *_scene->FindObjectOfType<LetterSpawner>(true); }

// Throws with a message instead of returning a null reference, so a badly built scene fails the
// test by name.
LetterMover& ThrowRig::mover() const {
    LetterMover* m = _scene->FindObjectOfType<LetterMover>(true);
    if (!m) throw std::logic_error("the throw rig has no mover");
    return *m;
}

GameObject& ThrowRig::Find(const std::string& path) const {
    GameObject* go = _scene->Find(path);
    if (!go) throw std::logic_error("the throw rig has no object " + path);
    return *go;
}

render::LineRenderer& ThrowRig::Line(const std::string& path) const {
    return *Find(path).GetComponent<render::LineRenderer>();
}

// The level is initialised with the spawner before the mover is activated, and the frames after
// that let the letter travel. The mover stays active for the test's presses.
JellyLetter& ThrowRig::StartWithLetterInHand() {
    _scene->FindObjectOfType<Level>()->Init(spawner());
    mover().ChangeActiveState(true);
    Run(0.4f);
    JellyLetter* letter = mover().CurrentLetter();
    if (!letter) throw std::logic_error("no letter reached the aiming point");
    return *letter;
}

void ThrowRig::Run(float seconds, float dt) {
    // Adding a half rounds to the nearest frame. A quotient such as 19.9999 would otherwise be cut
    // to 19 frames; a time shorter than half a frame runs none.
    const int frames = static_cast<int>(seconds / dt + 0.5f);
    for (int i = 0; i < frames; ++i) _engine->Frame(dt);
}

// Finger 1 is used throughout, so later moves and the lift belong to this press. The frame passes
// the event on before the caller checks anything.
void ThrowRig::Press(glm::vec2 at) {
    _pointer = at;
    input::Input::Get().FingerDown(1, at);
    _engine->Frame(0.02f);
}

// Goes there in a single frame however far it is; use Drag for a movement spread over several.
void ThrowRig::MoveTo(glm::vec2 to) {
    _pointer = to;
    input::Input::Get().FingerMoved(1, to);
    _engine->Frame(0.02f);
}

// Walks in straight steps and ends with a move to the exact target, so rounding does not build up.
// With a step of 40, a 100-pixel drag moves 40, 40 and then 20. The step must be above zero or the
// loop never ends. A target equal to the current position leaves the loop before the division and
// still runs one frame.
void ThrowRig::Drag(glm::vec2 to, float step) {
    for (;;) {
        const glm::vec2 d = to - _pointer;
        const float length = glm::length(d);
        if (length <= step) break;
        MoveTo(_pointer + d * (step / length));
    }
    MoveTo(to);
}

// Lifts at the last stored position, so the lift itself adds no movement.
void ThrowRig::Lift() {
    input::Input::Get().FingerUp(1, _pointer);
    _engine->Frame(0.02f);
}

// Reports that the sound is playing now, not when it began. Call SilenceSounds() before the action
// under test, or an earlier release still sounding would count.
bool ThrowRig::ReleaseSounding() const {
    for (const Sound& s : AudioManager::instance->sounds)
        if (s.name == "release" && s.source && s.source->isPlaying()) return true;
    return false;
}

// Stops every sound that has a source, not just the release; entries without one are skipped.
void ThrowRig::SilenceSounds() const {
    for (const Sound& s : AudioManager::instance->sounds)
        if (s.source) s.source->Stop();
}

}  // namespace jw::game::test
