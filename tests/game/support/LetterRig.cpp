/*
 * Builds a small letter scene as JSON in memory, loads it into a headless engine, and lets a test
 * drive it frame by frame and read back the results. The constructor first prepares what the scene
 * text names, such as component types and clips, and then loads that text. It leaves the level
 * unstarted until StartLevel hands it the spawner. The pointer helpers feed one finger and step a
 * frame after each change, while the component accessors search the live scene on each call
 * instead of keeping pointers.
 */
#include "LetterRig.h"

#include <fstream>
#include <stdexcept>

#include "SceneParts.h"
#include "app/EngineSetup.h"
#include "engine/assets/AssetRegistry.h"
#include "engine/assets/SceneFile.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Paths.h"
#include "engine/haptics/Haptics.h"
#include "engine/haptics/RecordingHapticBackend.h"
#include "engine/input/Input.h"
#include "engine/input/Screen.h"
#include "engine/physics/Physics.h"
#include "engine/render/TextMesh.h"
#include "engine/ui/EventSystem.h"
#include "game/feedback/AudioManager.h"
#include "game/feedback/CameraShake.h"

namespace jw::game::test {

using nlohmann::json;

namespace {

// Level and LetterSpawner stay qualified: the game has classes of those names.
using parts::Box, parts::Cells, parts::Effects, parts::LetterTemplates, parts::Panel, parts::PanelLabels,
    parts::RegisterQuietClip, parts::Services, parts::Spawner, parts::Switcher;

// Every sound the letters and obstacles play, as short synthetic clips.
const char* const kSounds[] = {"merge", "release", "fast_whoosh", "phrase", "break_box", "break_glass", "break_ice"};

// Objects refer to one another by path strings such as "Camera" or "Effects/Burst", so renaming an
// object means changing the strings that point at it. A sound "merge" gets the clip
// "asset:audio/rig_merge", which matches the "rig_" names the constructor registers.
json SceneJson(const RigOptions& o) {
    json sounds = json::array();
    for (const char* name : kSounds)
        sounds.push_back({{"name", name}, {"clip", std::string("asset:audio/rig_") + name}});

    // Anchors from (0,0) to (1,1) with no size delta stretch the area over the whole canvas, so a
    // press is not tied to a particular x.
    json pressArea = {{"name", "PressArea"},
                      {"components",
                       {{{"type", "RectTransform"},
                         {"fields", {{"_anchorMin", {0, 0}}, {"_anchorMax", {1, 1}}, {"_sizeDelta", {0, 0}}}}},
                        {{"type", "Image"}},
                        {{"type", "Selectable"}},
                        {{"type", "GameButton"}}}}};
    // Both components sit on the same Spawner object; the mover's mechanic is written in its
    // stored number form because it passes through JSON.
    json spawnerComponents =
        json::array({parts::LetterSpawner(o.spawnDelay, LetterTemplates(o.templateSlots)),
                     {{"type", "TestMover"}, {"fields", {{"_number", StoredNumber(o.mechanics)}}}}});
    json solver = {{"name", "Solver"},
                   {"components", {{{"type", "SoftBodySolver"}}, {{"type", "JellyCollisionHandler"}}}}};

    // The floor is 1 high and placed at y -0.5, so with the box centred there its top lies at y 0
    // and heights in tests read as heights above the floor.
    return {{"objects",
             {Services(sounds, {{"type", "ShakeIt"}, {"fields", {{"cameras", {"Camera"}}}}}),
              {{"name", "Camera"}, {"components", {{{"type", "CameraShake"}}}}},
              Box("Floor", {0, -0.5f, 0}, {60, 1, 60}, 6),
              Effects(),
              Switcher(),
              Panel({{"type", "AlphabetPanel"}, {"fields", {{"_showThrowingLetter", o.showThrowingLetter}}}},
                    PanelLabels(true)),
              {{"name", "Canvas"},
               {"components", {{{"type", "RectTransform"}}, {{"type", "Canvas"}}}},
               {"children", json::array({pressArea})}},
              Spawner(spawnerComponents, {4, 6, 2}, {0, 6, 0}, {-3, 6, 0}, {3, 6, 0}, solver),
              Cells(),
              parts::Level(o.goalWord, o.moveCount, o.spawnSequence, o.levelChildren)}}};
}

// Throws with the missing part's name instead of returning null, so the accessors below can hand
// out references.
template <class T> T& The(Scene& scene, const char* what) {
    T* t = scene.FindObjectOfType<T>(true);
    if (!t) throw std::logic_error(std::string("the letter rig has no ") + what);
    return *t;
}

}  // namespace

// The order matters: the types, the haptic backend and the clips are in place before the scene
// text that depends on them is loaded.
LetterRig::LetterRig(const RigOptions& options) : _engine(std::make_unique<Engine>()) {
    app::InstallEngine(*_engine, {.audio = false});
    _engine->registry().Register<TestMover>();
    // HapticCount and ClearFeedback cast the backend to this recording type by reference, so
    // putting a different one here would make them throw std::bad_cast.
    _engine->Service<haptics::Haptics>().UseBackend(std::make_unique<haptics::RecordingHapticBackend>());
    for (const char* name : kSounds) RegisterQuietClip(std::string("rig_") + name, name);
    physics::Physics::SetGravity(options.gravity);
    _engine->SetRenderingEnabled(false);
    input::Screen::Get().SetSize(540, 960);
    ui::EventSystem::Get();

    _scene = &_engine->scenes().CreateScene("letters");
    _engine->scenes().SetActiveScene(*_scene);
    // The JSON is turned into text first, so the scene passes through the loader's parsing as a
    // scene file would.
    assets::SceneFile::LoadText(*_scene, SceneJson(options).dump(), "letter-rig.json");
}

LetterRig::~LetterRig() = default;

// Reads the template anew on each call, so the caller may alter the returned object freely. The
// whole transform is replaced, not merged: a rotation or scale in the template is dropped and just
// the given position remains.
json LetterRig::LetterObject(char character, const std::string& name, glm::vec3 position) {
    const auto path = Paths::ContentDir() / "templates" / "letters" / (std::string(1, character) + ".json");
    std::ifstream in(path);
    if (!in) throw std::runtime_error("no letter template " + path.string());
    json object = json::parse(in).at("object");
    object["name"] = name;
    object["transform"] = {{"position", parts::Vec(position)}};
    return object;
}

// The look paths start with "Level/", so the result has to be a direct child of the level, as
// RigOptions::levelChildren makes it, and its name should be unique there. Pieces stand 0.3 apart
// along x: with three of them, at 0, 0.3 and 0.6.
json LetterRig::Obstacle(const std::string& type, const std::string& name, glm::vec3 position, int pieces,
                         char frozenLetter) {
    const std::string root = "Level/" + name;
    json broken = {{"name", "Broken"}, {"children", json::array()}};
    for (int i = 0; i < pieces; ++i)
        broken["children"].push_back({{"name", "Piece" + std::to_string(i)},
                                      {"transform", {{"position", parts::Vec({0.3f * static_cast<float>(i), 0, 0})}}},
                                      {"components", {{{"type", "BreakParts"}}}}});
    json obstacle = {
        {"name", name},
        {"transform", {{"position", parts::Vec(position)}}},
        {"components",
         {{{"type", type}, {"fields", {{"_unbroken", root + "/Unbroken"}, {"_broken", root + "/Broken"}}}}}},
        {"children",
         {{{"name", "Unbroken"},
           {"tag", "breakable"},
           {"components",
            {{{"type", "BoxCollider"}, {"fields", {{"_size", parts::Vec({1.2f, 1.2f, 1.2f})}}}},
             {{"type", "ColliderAdapter"}}}}},
          broken}}};
    // The default 0 is the null character and means no letter; the digit '0' is a different,
    // nonzero value and does add one.
    if (frozenLetter) obstacle["children"].push_back(LetterObject(frozenLetter, "Frozen", {0, 0, 0}));
    return obstacle;
}

LetterSpawner& LetterRig::spawner() const { return The<LetterSpawner>(*_scene, "spawner"); }
TestMover& LetterRig::mover() const { return The<TestMover>(*_scene, "mover"); }
JellyCollisionHandler& LetterRig::handler() const { return The<JellyCollisionHandler>(*_scene, "contact handler"); }
softbody::SoftBodySolver& LetterRig::solver() const { return The<softbody::SoftBodySolver>(*_scene, "solver"); }
ScreenSwithcer& LetterRig::switcher() const { return The<ScreenSwithcer>(*_scene, "screen switcher"); }
Level& LetterRig::level() const { return The<Level>(*_scene, "level"); }
LevelGoalText& LetterRig::goal() const { return The<LevelGoalText>(*_scene, "goal word"); }

GameObject& LetterRig::Find(const std::string& path) const {
    GameObject* go = _scene->Find(path);
    if (!go) throw std::logic_error("the letter rig has no object " + path);
    return *go;
}

void LetterRig::StartLevel() { level().Init(spawner()); }

// Adding 0.5 before the cast rounds to the nearest frame count, so 0.3 s at 0.02 gives 15 frames
// even if the division lands just below 15. A time shorter than half a step runs no frame.
void LetterRig::Run(float seconds, float dt) {
    const int frames = static_cast<int>(seconds / dt + 0.5f);
    for (int i = 0; i < frames; ++i) _engine->Frame(dt);
}

// Letters take grades from 0 and digits from 100, the same numbering as the template slots: 'C' is
// 2 and '7' is 107. The character needs a filled slot, so digits call for more than the 26 slots
// that end at 'Z'. Lower case is not mapped to letters.
JellyLetter& LetterRig::Spawn(char character, glm::vec3 position) {
    const int grade = character >= 'A' && character <= 'Z' ? character - 'A' : 100 + (character - '0');
    return *spawner().SpawnJellyLetter(grade, position, glm::quat(1, 0, 0, 0), false);
}

// Finger 1 is shared by the three pointer helpers, so a press, its moves and its release belong to
// one touch. The frame run afterwards lets the scene react before the test goes on.
void LetterRig::Press(float x) {
    input::Input::Get().FingerDown(1, {x, 300.0f});
    _engine->Frame(0.02f);
}

void LetterRig::MovePointer(float x) {
    input::Input::Get().FingerMoved(1, {x, 300.0f});
    _engine->Frame(0.02f);
}

// Lifts the finger where the pointer already is, so the release itself adds no movement.
void LetterRig::ReleasePress() {
    const glm::vec2 p = input::Input::Get().pointerPosition();
    input::Input::Get().FingerUp(1, p);
    _engine->Frame(0.02f);
}

std::vector<JellyLetter*> LetterRig::Spawned() const {
    std::vector<JellyLetter*> out;
    // The list holds Refs that may no longer lead to a letter, and a letter may still be there
    // while its destruction is under way; both kinds are skipped.
    for (const Ref<JellyLetter>& l : spawner().SpawnedLetter())
        if (JellyLetter* letter = l.Get(); letter && !letter->IsDestroying()) out.push_back(letter);
    return out;
}

// Searches the scene and not the spawner's list, so letters placed in the level beforehand can be
// found here too.
std::vector<JellyLetter*> LetterRig::LettersInScene() const {
    std::vector<JellyLetter*> out;
    for (JellyLetter* l : _scene->FindObjectsOfType<JellyLetter>())
        if (!l->IsDestroying()) out.push_back(l);
    return out;
}

std::string LetterRig::MoveLabel() const { return Find("Spawner/Moves").GetComponent<render::TextMesh>()->text(); }

// The first entry with that name and a source decides. An unknown name gives false, just like a
// silent sound, so a misspelt name can let a "not playing" check pass.
bool LetterRig::Playing(const std::string& sound) const {
    for (const Sound& s : AudioManager::instance->sounds)
        if (s.name == sound && s.source) return s.source->isPlaying();
    return false;
}

// Compares patterns, not preset names, so presets with equal patterns would be counted together.
int LetterRig::HapticCount(haptics::HapticPreset preset) const {
    auto& backend = dynamic_cast<haptics::RecordingHapticBackend&>(_engine->Service<haptics::Haptics>().backend());
    int n = 0;
    for (const auto& played : backend.played)
        if (played.pattern == haptics::HapticPresetPattern(preset)) ++n;
    return n;
}

glm::vec2 LetterRig::LastShake() const {
    const CameraShake& shake = *Find("Camera").GetComponent<CameraShake>();
    return {shake.shakePower, shake.shakeDurationBase};
}

// Empties the three records that the queries above read, so a test can check the feedback of one
// later step. Until another shake is asked for, LastShake then returns (0, 0).
void LetterRig::ClearFeedback() {
    dynamic_cast<haptics::RecordingHapticBackend&>(_engine->Service<haptics::Haptics>().backend()).played.clear();
    for (const Sound& s : AudioManager::instance->sounds)
        if (s.source) s.source->Stop();
    CameraShake& shake = *Find("Camera").GetComponent<CameraShake>();
    shake.shakePower = shake.shakeDurationBase = 0.0f;
}

}  // namespace jw::game::test
