/*
 * Builds a small but complete level flow in code: it writes letters, levels and a scene as JSON
 * into the data directory, then loads them through the engine's own template library and scene
 * loader. The constructor sets the process-wide services, then the engine and its types, then
 * assets and templates, and loads the scene last, because each step relies on those before it.
 * Tests then run frames, press buttons, release letters or offer them to the goal word, and read
 * the reported events back from disk. Objects refer to each other by path, so a renamed object
 * must be renamed in the fields and accessors too.
 */
#include "FlowScene.h"

#include <fstream>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "SceneParts.h"
#include "ScriptedMover.h"
#include "app/EngineSetup.h"
#include "engine/analytics/Analytics.h"
#include "engine/analytics/Event.h"
#include "engine/assets/AssetRegistry.h"
#include "engine/assets/SceneFile.h"
#include "engine/assets/TemplateLibrary.h"
#include "engine/core/Paths.h"
#include "engine/haptics/Haptics.h"
#include "engine/haptics/RecordingHapticBackend.h"
#include "engine/physics/PhysicsModule.h"
#include "engine/render/RenderModule.h"
#include "engine/storage/Prefs.h"
#include "engine/ui/Button.h"
#include "game/GameTypes.h"
#include "game/levels/Level.h"
#include "game/puzzle/Alphabet.h"
#include "game/puzzle/LetterAssets.h"
#include "game/puzzle/SoftBodyStandIn.h"
#include "game/puzzle/TextLabel.h"

namespace jw::game::test {

namespace {

using Json = nlohmann::ordered_json;

// Each name serves both as the registered clip and as an entry of the AudioManager below, so
// adding one here covers both.
const char* const kSounds[] = {"merge", "release", "fast_whoosh", "phrase", "win_0",
                               "win_1", "win_2",   "music_0",     "music_1"};

// The stream is a temporary that closes at the end of its statement, so the file is complete on
// disk before anything tries to load it.
void Write(const std::filesystem::path& file, const Json& json) {
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file) << json.dump(2);
}

// Empty lists are left out of the JSON altogether, so a bare object is written with nothing but
// its name.
Json Object(std::string name, Json components = Json::array(), Json children = Json::array()) {
    Json o = {{"name", std::move(name)}};
    if (!components.empty()) o["components"] = std::move(components);
    if (!children.empty()) o["children"] = std::move(children);
    return o;
}

// The spawn and aiming points apart, as in a real scene, so the waiting letter and the letter in
// hand never overlap.
Json At(Json object, const std::vector<float>& position) {
    object["transform"] = {{"position", position}};
    return object;
}

Json Component(const std::string& type, Json fields = Json::object()) {
    Json c = {{"type", type}};
    if (!fields.empty()) c["fields"] = std::move(fields);
    return c;
}

// The stored form of a button's handler: the path of the target object and a "Type.Method" name.
// Both are plain strings, so a renamed method is not caught when this compiles.
Json OnClick(const std::string& target, const std::string& method) {
    return {{"_calls", Json::array({{{"_target", target}, {"_method", method}}})}};
}

// Serves both the letter templates and the letters placed in a level, so the two are built alike.
// The mesh comes from the character, while the material is the same for all.
Json LetterObject(char c) {
    const std::string name(1, c);
    Json letter =
        Object("Letter_" + name,
               Json::array({Component("SkinnedMeshRenderer", {{"_mesh", "asset:mesh/" + LetterAssets::AssetName(c)},
                                                              {"_material", "asset:material/jelly_ff7040"}}),
                            Component("StandInSoftBody"), Component("JellyLetter")}));
    letter["tag"] = "Letter";
    return letter;
}

// The placed letters come first and the goal last: placing "AB" gives the children Letter_A,
// Letter_B and Goal. A character listed twice gives two children of the same name, which a path
// cannot tell apart.
Json LevelObject(const LevelSpec& desc) {
    Json children = Json::array();
    for (char c : desc.placed) children.push_back(LetterObject(c));
    children.push_back(
        Object("Goal", Json::array({Component("LevelGoalText", {{"_letterTemplate", "asset:template/flow/cell"}})})));
    Json level =
        Object(desc.name,
               Json::array({Component("Level"), Component("LevelSettings", {{"_goalWord", desc.goalWord},
                                                                            {"_moveCount", desc.moveCount},
                                                                            {"_spawnSequence", desc.spawnSequence}})}),
               children);
    return level;
}

// One template per grade of the table, the letters' own meshes and soft bodies.
Json LetterTemplates(const std::string& without) {
    Json list = Json::array();
    // The list is indexed by grade, not by alphabet order, so it is sized by the highest grade
    // plus one. With grades 1 to 3 it has four entries, and entry 0 stays empty.
    int last = 0;
    for (const auto& [c, grade] : Alphabet::Letters()) last = std::max(last, grade);
    std::vector<std::string> names(static_cast<std::size_t>(last + 1));
    for (const auto& [c, grade] : Alphabet::Letters())
        names[static_cast<std::size_t>(grade)] = std::string(1, static_cast<char>(c));
    for (const std::string& n : names) {
        // A grade without a letter, or one the test leaves out, becomes null instead of being
        // dropped, so the later entries keep their index. Every name is one character, so
        // `without` works as a set: "BD" leaves out B and D.
        const bool left = n.empty() || without.find(n) != std::string::npos;
        list.push_back(left ? Json(nullptr) : Json("asset:template/letters/" + n));
    }
    return list;
}

}  // namespace

FlowScene::FlowScene(const std::filesystem::path& dataDir, const FlowOptions& options) : _dataDir(dataDir) {
    Paths::SetDataDir(dataDir);
    // What a fresh start of the app reads: the settings and the analytics queue from disk.
    storage::Prefs::SetInstance(std::make_unique<storage::Prefs>(dataDir));
    analytics::AnalyticsOptions analyticsOptions;
    analyticsOptions.dataDir = dataDir;
    // Installed before the engine is built, so anything that reports during start-up reaches this
    // test's directory.
    analytics::Analytics::SetInstance(std::make_unique<analytics::Analytics>(analyticsOptions));

    _engine = std::make_unique<Engine>();
    Engine& engine = *_engine;
    engine.SetRenderingEnabled(false);
    app::InstallEngine(engine, {.audio = false});
    render::Install(engine);
    physics::Install(engine);
    RegisterGameTypes(engine.registry());
    engine.registry().Register<ScriptedMover>();
    if (!engine.registry().Has(StandInSolver::kTypeName)) engine.registry().Register<StandInSolver>();
    if (!engine.registry().Has(StandInSoftBody::kTypeName)) engine.registry().Register<StandInSoftBody>();
    engine.Service<haptics::Haptics>().UseBackend(std::make_unique<haptics::RecordingHapticBackend>());

    auto& registry = assets::AssetRegistry::Get();
    render::RegisterRenderAssets(registry);
    // Clip and asset share one name, matching the "asset:audio/" references written into the scene
    // below.
    for (const char* name : kSounds) parts::RegisterQuietClip(name, name);

    // Templates: the game's letters beside this test's levels, cell and word label.
    const std::filesystem::path templates = dataDir / "templates";
    std::filesystem::create_directories(templates);
    // The library must point at this directory before any template is asked for; the files
    // themselves are written just below.
    assets::TemplateLibrary::Get().SetDirectory(templates);
    LetterAssets::Register(registry);
    for (const auto& [c, grade] : Alphabet::Letters()) {
        // The path under the templates directory, without its extension, is the asset name:
        // letters/A.json is what "asset:template/letters/A" refers to.
        Write(templates / ("letters/" + std::string(1, static_cast<char>(c)) + ".json"),
              {{"object", LetterObject(static_cast<char>(c))}});
    }
    // The goal of each level names this template as its letter cell.
    Write(templates / "flow/cell.json",
          {{"object", Object("Cell", Json::array({Component("MeshFilter"), Component("MeshRenderer"),
                                                  Component("UILetter", {{"_notOpenedMaterial",
                                                                          "asset:material/closedcell_cccccc"}})}))}});
    Write(templates / "flow/burst.json", {{"object", Object("Burst", Json::array({Component("ParticleSystem")}))}});
    // The phrase display names this as its word template; the text sits on a child object, not on
    // the word itself.
    Write(templates / "flow/word.json",
          {{"object", Object("Word", Json::array({Component("Word")}),
                             Json::array({Object("Label", Json::array({Component("Text")}))}))}});
    Json levelRefs = Json::array();
    for (const LevelSpec& desc : options.levels) {
        // The level's name is both file name and reference, so names must differ within one scene:
        // a second level of the same name would overwrite the first, and both references would
        // lead to it.
        Write(templates / ("levels/flow/" + desc.name + ".json"), {{"object", LevelObject(desc)}});
        levelRefs.push_back("asset:template/levels/flow/" + desc.name);
    }

    Json sounds = Json::array();
    for (const char* name : kSounds) sounds.push_back({{"name", name}, {"clip", std::string("asset:audio/") + name}});

    Json panel = Json::array();
    // One object per letter, named by the letter and showing it, so the panel always has the 26
    // entries A to Z.
    for (char c = 'A'; c <= 'Z'; ++c)
        panel.push_back(Object(std::string(1, c), Json::array({Component("Text", {{"_text", std::string(1, c)}})})));

    Json objects = Json::array();
    objects.push_back(Object(
        "Audio", Json::array({Component("AudioManager", {{"sounds", sounds}}), Component("SmoothSurroudings")})));
    // The receiver and the player share one object, so the field points back at the object it is
    // written on.
    objects.push_back(Object("Haptics", Json::array({Component("HapticReceiver"),
                                                     Component("PlayHaptic", {{"hapticReceiver", "Haptics"}})})));
    objects.push_back(Object("Camera", Json::array({Component("Camera"), Component("CameraShake")})));
    objects.push_back(Object("Shake", Json::array({Component("ShakeIt", {{"cameras", Json::array({"Camera"})}})})));
    objects.push_back(Object("Analytics", Json::array({Component("AllAnalytics")})));
    objects.push_back(Object(
        "Canvas",
        Json::array(
            {Component("ScreenSwithcer", {{"_levelTitle", "Canvas/Title"}, {"simplePhrase", "Canvas/Phrase"}})}),
        Json::array({
            Object("Title", Json::array({Component("Text")})),
            [] {
                // The four screens are stored inactive and stay hidden until the game shows them.
                // Click refuses hidden objects, so a test cannot press a button of a screen that
                // was never opened.
                Json o = Object(
                    "Start", Json::array({Component("StartScreen")}),
                    Json::array({Object(
                        "Play", Json::array({Component(
                                    "Button", {{"_onClick", OnClick("Canvas", "ScreenSwithcer.ShowGameScreen")}})}))}));
                o["active"] = false;
                return o;
            }(),
            [] {
                Json o = Object(
                    "Game", Json::array({Component("GameScreen")}),
                    Json::array({Object(
                        "Pause", Json::array({Component(
                                     "Button", {{"_onClick", OnClick("Canvas", "ScreenSwithcer.PauseGame")}})}))}));
                o["active"] = false;
                return o;
            }(),
            [] {
                // Inactive in its own right as well as inside a hidden screen: both have to be
                // activated before Click accepts it. The screen's _continueButton field refers to
                // it by its full path.
                Json next = Object(
                    "Next",
                    Json::array({Component("Button", {{"_onClick", OnClick("Levels", "LevelManager.NextLevel")}})}));
                next["active"] = false;
                Json o = Object("Win", Json::array({Component("WinScreen", {{"_continueButton", "Canvas/Win/Next"}})}),
                                Json::array({next}));
                o["active"] = false;
                return o;
            }(),
            [] {
                // Built like the win screen's button, but it restarts the level instead of moving
                // on to the next.
                Json retry = Object(
                    "Retry",
                    Json::array({Component("Button", {{"_onClick", OnClick("Levels", "LevelManager.RestartLevel")}})}));
                retry["active"] = false;
                Json o =
                    Object("Lose", Json::array({Component("LoseScreen", {{"_continueButton", "Canvas/Lose/Retry"}})}),
                           Json::array({retry}));
                o["active"] = false;
                return o;
            }(),
            Object("Phrase",
                   Json::array({Component(
                       "SimplePhrase", {{"lvlPhrase", "Canvas/Phrase/Words"}, {"_word", "asset:template/flow/word"}})}),
                   Json::array({Object("Words")})),
            Object("Panel", Json::array({Component("AlphabetPanel")}), panel),
        })));
    // Spawner and mover sit on one object, which is where both accessors look for them. New
    // letters appear at x 3 and are aimed from x 0, between limits at -2 and 2, all at height 3.
    objects.push_back(
        Object("Spawner",
               Json::array({Component("LetterSpawner", {{"_jellyLetters", LetterTemplates(options.withoutTemplates)},
                                                        {"_shader", "asset:shader/Jelly/SeeThrough"},
                                                        {"_mergeParticle", "asset:template/flow/burst"}}),
                            Component("ScriptedMover", {{"_mechanics", StoredNumber(options.mechanics)}})}),
               Json::array({
                   Object("Points",
                          Json::array({Component("SpawnPoint", {{"_spawnPoint", "Spawner/Points/Spawn"},
                                                                {"_movePoint", "Spawner/Points/Aim"},
                                                                {"_leftMoveLimit", "Spawner/Points/Left"},
                                                                {"_rightMoveLimit", "Spawner/Points/Right"}})}),
                          Json::array({At(Object("Spawn"), {3, 3, 0}), At(Object("Aim"), {0, 3, 0}),
                                       At(Object("Left"), {-2, 3, 0}), At(Object("Right"), {2, 3, 0})})),
                   Object("Moves", Json::array({Component("TextMesh")})),
                   Object("Solver", Json::array({Component("StandInSolver"), Component("JellyCollisionHandler")})),
               })));
    // Stands in the scene itself as a ready object and is not among the templates listed in the
    // manager's _levels.
    if (options.testingLevel) objects.push_back(LevelObject(*options.testingLevel));
    objects.push_back(Object("Levels", Json::array({Component("LevelManager", {{"_levelTitle", "Canvas/Title"},
                                                                               {"_winScreenPhrases", options.phrases},
                                                                               {"_levels", levelRefs}})})));
    Write(dataDir / "flow.json", {{"objects", objects}});

    // Made active before the load, so code that runs while objects are being created already finds
    // this scene as the active one.
    _scene = &engine.scenes().CreateScene("flow");
    engine.scenes().SetActiveScene(*_scene);
    assets::SceneFile::Load(*_scene, (dataDir / "flow.json").string());
}

// Quitting runs while the scene is still whole, then the engine goes, and analytics last, since
// objects being torn down may still report to it.
FlowScene::~FlowScene() {
    _engine->ApplicationQuit();
    _engine.reset();
    analytics::Analytics::SetInstance(nullptr);
}

GameObject& FlowScene::Find(const std::string& path) const {
    GameObject* go = _scene->Find(path);
    if (!go) throw std::runtime_error("no object at '" + path + "'");
    return *go;
}

// These lookups use the component unchecked, relying on the constructor having written it onto
// that object. Moving a component to another object means changing its accessor as well.
LevelManager& FlowScene::manager() const { return *Find("Levels").GetComponent<LevelManager>(); }
ScreenSwithcer& FlowScene::switcher() const { return *Find("Canvas").GetComponent<ScreenSwithcer>(); }
LetterSpawner& FlowScene::spawner() const { return *Find("Spawner").GetComponent<LetterSpawner>(); }
LetterMover& FlowScene::mover() const { return *Find("Spawner").GetComponent<LetterMover>(); }
// Looked up through the current level on each call, so a reference kept from before a level change
// belongs to the old level. There must be a current level when this is called.
LevelGoalText& FlowScene::goal() const { return *Ref<LevelGoalText>(manager().CurrentLevel()->GoalText()); }

std::string FlowScene::Title() const { return TextLabel::Text(*TextLabel::On(Find("Canvas/Title"))); }

// The small margin absorbs the rounding error that builds up in t: 0.1 seconds at 0.02 gives five
// frames, not a sixth for a sum just under 0.1. The step must be above zero, or the loop would not
// end.
void FlowScene::Run(float seconds, float dt) {
    for (float t = 0.0f; t < seconds - 1e-4f; t += dt) _engine->Frame(dt);
}

// Presses the button component directly, without pointer or hit test, so the visibility check has
// to be made here. The path must name an object that carries a Button.
void FlowScene::Click(const std::string& path) {
    GameObject& go = Find(path);
    if (!go.activeInHierarchy()) throw std::runtime_error("'" + path + "' is hidden and cannot be clicked");
    go.GetComponent<ui::Button>()->Press();
}

// Works only with the scripted mover this scene installs; with another kind the reference cast
// throws std::bad_cast. An empty hand is an error too, so a test cannot go on believing that it
// dropped something.
void FlowScene::Release() {
    auto& mover = dynamic_cast<ScriptedMover&>(this->mover());
    if (!mover.Release()) throw std::runtime_error("the mover held no letter to release");
}

// Hands a character straight to the goal word from the spawner's position, unrotated and at scale
// one. No letter is dropped or merged on the way, so the word can be tested apart from the arena.
void FlowScene::Offer(char16_t c) {
    LevelGoalText& word = goal();
    word.CheckOpened(c, nullptr, nullptr, spawner().transform().position(), glm::quat(1, 0, 0, 0), glm::vec3(1.0f),
                     spawner().LetterTrail(), false);
}

void FlowScene::OfferWholeWord() {
    // Takes its own copy, so the loop does not depend on the goal it came from while the offers
    // change the game. Repeated letters are offered once per occurrence: "ABBA" makes four offers.
    const std::u16string word = goal().GoalWord();
    for (char16_t c : word) Offer(c);
}

// Reads the dated logs first and the queue file after them, keeping the order of lines within each
// file. A file that cannot be opened adds nothing, and a line that does not parse as an event is
// skipped.
std::vector<std::string> FlowScene::Events() const {
    std::vector<std::string> names;
    auto read = [&names](const std::filesystem::path& file) {
        std::ifstream in(file);
        for (std::string line; std::getline(in, line);) {
            auto e = analytics::Event::FromJsonLine(line);
            if (!e) continue;
            std::string name = e->name;
            // An outcome is joined to the name, so an event "finish" with the result "win" reads
            // "finish:win". The parameter must hold a string, or std::get throws.
            if (const auto* result = e->params.Find("result")) name += ":" + std::get<std::string>(*result);
            names.push_back(name);
        }
    };
    for (const auto& entry : std::filesystem::directory_iterator(_dataDir))
        if (entry.path().filename().string().rfind("analytics-2", 0) == 0) read(entry.path());
    read(_dataDir / analytics::Analytics::kQueueFile);
    return names;
}

}  // namespace jw::game::test
