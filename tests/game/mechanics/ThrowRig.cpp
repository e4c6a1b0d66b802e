#include "ThrowRig.h"

#include <stdexcept>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/EngineSetup.h"
#include "engine/assets/AssetRegistry.h"
#include "engine/assets/SceneFile.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/input/Screen.h"
#include "engine/physics/PhysicsModule.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/RenderModule.h"
#include "engine/ui/EventSystem.h"
#include "game/GameTypes.h"
#include "game/core/LetterAssets.h"
#include "game/mechanics/ThirdLetterMover.h"
#include "engine/core/Time.h"
#include "game/feedback/AudioManager.h"
#include "game/levels/Level.h"

namespace jw::game::test {

using nlohmann::json;

namespace {

json Vec(glm::vec3 v) { return json::array({v.x, v.y, v.z}); }

json Point(const std::string& name, glm::vec3 p, json components = json::array()) {
    json o = {{"name", name}, {"transform", {{"position", Vec(p)}}}};
    if (!components.empty()) o["components"] = std::move(components);
    return o;
}

json Box(const std::string& name, glm::vec3 position, glm::vec3 size, int layer = 0) {
    return {{"name", name},
            {"layer", layer},
            {"transform", {{"position", Vec(position)}}},
            {"components",
             {{{"type", "BoxCollider"}, {"fields", {{"_size", Vec(size)}}}}, {{"type", "ColliderAdapter"}}}}};
}

json Line(std::vector<glm::vec3> points) {
    json positions = json::array();
    for (glm::vec3 p : points) positions.push_back(Vec(p));
    return {{"type", "LineRenderer"}, {"fields", {{"_positions", positions}, {"_startWidth", 0.1}, {"_endWidth", 0.1}}}};
}

json Rect(glm::vec2 anchorMin, glm::vec2 anchorMax, glm::vec2 size, glm::vec2 position = {0, 0}) {
    return {{"type", "RectTransform"},
            {"fields",
             {{"_anchorMin", {anchorMin.x, anchorMin.y}},
              {"_anchorMax", {anchorMax.x, anchorMax.y}},
              {"_sizeDelta", {size.x, size.y}},
              {"_anchoredPosition", {position.x, position.y}}}}};
}

json SceneJson(int mechanics, int moveCount, float particleMass) {
    json letters = json::array();
    for (int g = 0; g < 26; ++g) letters.push_back("asset:template/letters/" + std::string(1, static_cast<char>('A' + g)));
    json labels = json::array();
    for (int g = 0; g < 26; ++g)
        labels.push_back({{"name", std::string(1, static_cast<char>('A' + g))}, {"components", {{{"type", "TextMesh"}}}}});

    json arena = {{"name", "Arena"},
                  {"children",
                   {Box("Floor", {0, -0.5f, 12}, {2 * ThrowRig::kHalfWidth, 1, 40}, 6),
                    Box("BackWall", {0, 10, ThrowRig::kBackWallZ + 0.5f}, {2 * ThrowRig::kHalfWidth, 20, 1}),
                    Box("LeftWall", {-ThrowRig::kHalfWidth - 0.5f, 10, 12}, {1, 20, 40}),
                    Box("RightWall", {ThrowRig::kHalfWidth + 0.5f, 10, 12}, {1, 20, 40})}}};

    json mover;
    json spawnerComponents = json::array();
    spawnerComponents.push_back({{"type", "LetterSpawner"},
                                 {"fields",
                                  {{"_spawnDelay", 0.5},
                                   {"_jellyLetters", letters},
                                   {"_shader", "asset:shader/Jelly/SeeThrough"},
                                   {"_mergeParticle", "Effects/Burst"},
                                   {"_letterTrail", "Effects/Trail"}}}});
    json extra = json::array();
    json canvasChildren = json::array(
        {{{"name", "PressArea"},
          {"components", {Rect({0, 0}, {1, 1}, {0, 0}), {{"type", "Image"}}, {{"type", "Selectable"}}, {{"type", "GameButton"}}}}}});
    if (mechanics == 2) {
        spawnerComponents.push_back({{"type", "SecondLetterMover"}});
        extra.push_back({{"name", "Rope"},
                         {"components", {{{"type", "ThrowingRope"}}, Line({{-2, 3, 1}, {0, 3, 1}, {2, 3, 1}})}},
                         {"children",
                          {Point("Left", {-2, 3, 1}, {{{"type", "RopePoint"}}}),
                           Point("Right", {2, 3, 1}, {{{"type", "RopePoint"}}})}}});
        extra.push_back({{"name", "AimLine"}, {"components", {{{"type", "ThrowerAimLine"}}, Line({{0, 0, 0}, {0, 0, 0}})}}});
        // Drawn after the press area, so the press that reaches the area starts the stick too.
        canvasChildren.push_back(
            {{"name", "Stick"},
             {"components",
              {Rect({0, 0}, {1, 1}, {0, 0}),
               {{"type", "Joystick"},
                {"fields", {{"_base", "Canvas/Stick/Base"}, {"_handle", "Canvas/Stick/Base/Handle"}, {"_deadZone", 0.0}, {"_floating", true}}}}}},
             {"children",
              {{{"name", "Base"},
                {"components", {Rect({0, 0}, {0, 0}, {260, 260}, {270, 480})}},
                {"children", {{{"name", "Handle"}, {"components", {Rect({0.5f, 0.5f}, {0.5f, 0.5f}, {80, 80})}}}}}}}}});
    } else if (mechanics == 3) {
        spawnerComponents.push_back({{"type", "ThirdLetterMover"}});
        extra.push_back({{"name", "Preview"},
                         {"components",
                          {{{"type", "Projection"},
                            {"fields",
                             {{"_maxPhysicsFrameIterations", 100},
                              {"_physicObjectTemplate", "Templates/Ghost"},
                              {"_obstaclesParent", "Arena"}}}},
                           Line({})}}});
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
        spawnerComponents.push_back(Line({}));
    }

    json level = {
        {"name", "Level"},
        {"components",
         {{{"type", "Level"}},
          {{"type", "LevelSettings"}, {"fields", {{"_goalWord", "QUIZ"}, {"_moveCount", moveCount}, {"_spawnSequence", "A"}}}}}},
        {"children",
         {{{"name", "Goal"},
           {"transform", {{"position", Vec({0, 12, 0})}}},
           {"components", {{{"type", "LevelGoalText"}, {"fields", {{"_letterTemplate", "Cells/Cell"}}}}}}}}}};

    json objects = json::array(
        {{{"name", "Services"},
          {"components",
           {{{"type", "AudioManager"}, {"fields", {{"sounds", {{{"name", "release"}, {"clip", "asset:audio/release"}}}}}}},
            {{"type", "SmoothSurroudings"}},
            {{"type", "PlayHaptic"}},
            {{"type", "ShakeIt"}}}}},
         arena,
         {{"name", "Effects"},
          {"children",
           {{{"name", "Burst"}, {"components", {{{"type", "ParticleSystem"}}}}},
            {{"name", "Trail"}, {"components", {{{"type", "ParticleSystem"}}}}}}}},
         {{"name", "Switcher"},
          {"components", {{{"type", "ScreenSwithcer"}, {"fields", {{"_levelTitle", "Switcher/Title"}}}}}},
          {"children", {{{"name", "Title"}}}}},
         {{"name", "Panel"}, {"components", {{{"type", "AlphabetPanel"}}}}, {"children", labels}},
         {{"name", "Canvas"},
          {"components", {{{"type", "RectTransform"}}, {{"type", "Canvas"}, {"fields", {{"_referenceResolution", {540, 960}}}}}}},
          {"children", canvasChildren}}});
    for (json& e : extra) objects.push_back(std::move(e));
    objects.push_back(
        {{"name", "Spawner"},
         {"components", spawnerComponents},
         {"children",
          {{{"name", "SpawnPoint"},
            {"components",
             {{{"type", "SpawnPoint"},
               {"fields",
                {{"_spawnPoint", "Spawner/SpawnPoint/Park"},
                 {"_movePoint", "Spawner/SpawnPoint/Aim"},
                 {"_leftMoveLimit", "Spawner/SpawnPoint/Left"},
                 {"_rightMoveLimit", "Spawner/SpawnPoint/Right"}}}}}},
            {"children",
             {Point("Park", {4, 3, -2}), Point("Aim", {0, 3, 0}), Point("Left", {-3, 3, 0}), Point("Right", {3, 3, 0})}}},
           // Half a turn about the vertical axis: the throws' solver-frame vectors fly along the aim.
           {{"name", "Solver"},
            {"transform", {{"euler", Vec({0, 180, 0})}}},
            {"components",
             {{{"type", "SoftBodySolver"}, {"fields", {{"_maxSpeed", 100.0}, {"_particleMass", particleMass}}}}, {{"type", "JellyCollisionHandler"}}}}},
           {{"name", "Moves"}, {"components", {{{"type", "TextMesh"}}}}}}}});
    objects.push_back({{"name", "Cells"},
                       {"transform", {{"position", Vec({0, 40, 0})}}},
                       {"children",
                        {{{"name", "Cell"},
                          {"components",
                           {{{"type", "MeshFilter"}},
                            {{"type", "MeshRenderer"}},
                            {{"type", "UILetter"}, {"fields", {{"_notOpenedMaterial", "asset:material/closedcell_ffffff80"}}}}}}}}}});
    objects.push_back(level);
    return {{"objects", objects}};
}

}  // namespace

ThrowRig::ThrowRig(int mechanics, int moveCount, bool weighedLetters) : _engine(std::make_unique<Engine>()) {
    app::InstallEngine(*_engine, {.audio = false});
    ComponentRegistry& registry = _engine->registry();
    render::Install(*_engine);
    assets::AssetRegistry& assetRegistry = assets::AssetRegistry::Get();
    render::RegisterRenderAssets(assetRegistry);
    physics::Install(*_engine);
    RegisterGameTypes(registry);
    LetterAssets::Register(assetRegistry);
    assetRegistry.Register<audio::AudioClip>("release",
                                             audio::AudioClip::FromSamples("release", 8000, 1, std::vector<std::int16_t>(8000, 1000)));
    _engine->SetRenderingEnabled(false);
    input::Screen::Get().SetSize(540, 960);
    ui::EventSystem::Get();

    _scene = &_engine->scenes().CreateScene("throw");
    _engine->scenes().SetActiveScene(*_scene);
    assets::SceneFile::LoadText(*_scene, SceneJson(mechanics, moveCount, weighedLetters ? 1000.0f * Time::fixedDeltaTime() / ThirdLetterMover::kForceDivisor : 0.0f).dump(), "throw-rig.json");
}

ThrowRig::~ThrowRig() = default;

LetterSpawner& ThrowRig::spawner() const { return *_scene->FindObjectOfType<LetterSpawner>(true); }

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

JellyLetter& ThrowRig::StartWithLetterInHand() {
    _scene->FindObjectOfType<Level>()->Init(spawner());
    mover().ChangeActiveState(true);
    Run(0.4f);
    JellyLetter* letter = mover().CurrentLetter();
    if (!letter) throw std::logic_error("no letter reached the aiming point");
    return *letter;
}

void ThrowRig::Run(float seconds, float dt) {
    const int frames = static_cast<int>(seconds / dt + 0.5f);
    for (int i = 0; i < frames; ++i) _engine->Frame(dt);
}

void ThrowRig::Press(glm::vec2 at) {
    _pointer = at;
    input::Input::Get().FingerDown(1, at);
    _engine->Frame(0.02f);
}

void ThrowRig::MoveTo(glm::vec2 to) {
    _pointer = to;
    input::Input::Get().FingerMoved(1, to);
    _engine->Frame(0.02f);
}

void ThrowRig::Drag(glm::vec2 to, float step) {
    for (;;) {
        const glm::vec2 d = to - _pointer;
        const float length = glm::length(d);
        if (length <= step) break;
        MoveTo(_pointer + d * (step / length));
    }
    MoveTo(to);
}

void ThrowRig::Lift() {
    input::Input::Get().FingerUp(1, _pointer);
    _engine->Frame(0.02f);
}

bool ThrowRig::ReleaseSounding() const {
    for (const Sound& s : AudioManager::instance->sounds)
        if (s.name == "release" && s.source && s.source->isPlaying()) return true;
    return false;
}

void ThrowRig::SilenceSounds() const {
    for (const Sound& s : AudioManager::instance->sounds)
        if (s.source) s.source->Stop();
}

}  // namespace jw::game::test
