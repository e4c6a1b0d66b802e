// Every scene laid out on phones and a monitor: the menu and the four mechanics at 540 × 960,
// 540 × 1170 and 1080 × 2340 with a notch and a home bar, and 1920 × 1080, each mechanic on its level
// with the longest goal word. The interface's panels and buttons keep to the safe area; the 3D
// boards (the goal word's cells, the moves and next cards) are projected through the camera and
// must lie inside the safe area, clear of the interface's title, buttons, wallet and alphabet.
// Before play, the start card lies clear of the goal word, the boards and the letter in hand; after
// it, each of the tutorial's hint cards, shown as the tutorial shows it, lies clear of the alphabet
// strip, the boards and the letter in hand.
// Where the machine has GL, each layout is also drawn once and kept (in JW_SHOTS when set, else
// in the test's data folder) for a person to look at.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "../../engine/render/OffscreenGl.h"
#include "app/EngineSetup.h"
#include "engine/analytics/Analytics.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Paths.h"
#include "engine/input/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/RenderService.h"
#include "engine/render/TextMesh.h"
#include "engine/storage/Prefs.h"
#include "engine/ui/RectTransform.h"
#include "game/levels/Level.h"
#include "game/levels/LevelManager.h"
#include "game/levels/ScreenSwithcer.h"
#include "game/puzzle/FacingLabel.h"
#include "game/puzzle/JellyLetter.h"
#include "game/puzzle/LetterSpawner.h"
#include "game/puzzle/LevelGoalText.h"
#include "game/puzzle/SpawnPoint.h"
#include "game/puzzle/UILetter.h"

namespace jw::game::test {
namespace {

struct ScreenCase {
    const char* name;
    glm::ivec2 size;
    std::optional<input::PixelRect> safe;
};

const ScreenCase kScreens[] = {
    {"540x960", {540, 960}, std::nullopt},
    {"540x1170-notch", {540, 1170}, input::PixelRect{0, 40, 540, 1060}},
    {"1080x2340-notch", {1080, 2340}, input::PixelRect{0, 90, 1080, 2180}},
    {"1920x1080", {1920, 1080}, std::nullopt},
};

// A scene of the build list on the player's engine, headless, on a scratch data folder.
class SceneOnScreen {
public:
    SceneOnScreen(const std::string& file, int mechanic, const ScreenCase& screen, int level) {
        const auto dir = Paths::DataDir() / ("layout-" + std::to_string(mechanic) + "-" + screen.name);
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        Paths::SetDataDir(dir);
        storage::Prefs::SetInstance(std::make_unique<storage::Prefs>(dir));
        if (mechanic > 0) {
            storage::Prefs::Instance().SetInt("Level ID_" + std::to_string(mechanic), level);
            storage::Prefs::Instance().SetInt("Global Level ID_" + std::to_string(mechanic), level + 1);
        }
        analytics::AnalyticsOptions options;
        options.dataDir = dir;
        analytics::Analytics::SetInstance(std::make_unique<analytics::Analytics>(options));
        _gl = std::make_unique<render::testing::OffscreenGl>(screen.size.x, screen.size.y);
        _engine = std::make_unique<Engine>();
        _engine->SetRenderingEnabled(false);
        app::InstallEngine(*_engine, {.audio = false});
        _draws = _gl->ok() && render::RenderService::Get().InitOnCurrentContext();
        input::Screen::Get().SetSize(screen.size.x, screen.size.y);
        input::Screen::Get().SetSafeAreaOverride(screen.safe);
        const auto& list = _engine->scenes().buildList();
        const auto at = std::find(list.begin(), list.end(), file);
        if (at == list.end()) throw std::logic_error(file + " is not in the build list");
        _engine->scenes().LoadSceneNow(static_cast<int>(at - list.begin()));
        for (int i = 0; i < 30; ++i) _engine->Frame(1.0f / 60.0f);
    }
    ~SceneOnScreen() {
        _engine->ApplicationQuit();
        if (_draws) render::RenderService::Get().Shutdown();
        _engine.reset();
        analytics::Analytics::SetInstance(nullptr);
    }

    Scene& scene() const { return _engine->scenes().activeScene(); }
    // Draws the scene and keeps the picture as layout-`name`.png; nothing without GL.
    void Picture(const std::string& name) {
        if (!_draws) return;
        // A few frames: the text's glyphs are baked the first time they are drawn.
        _engine->SetRenderingEnabled(true);
        for (int i = 0; i < 3; ++i) _engine->Frame(1.0f / 60.0f);
        _engine->SetRenderingEnabled(false);
        const char* keep = std::getenv("JW_SHOTS");
        const std::filesystem::path folder = keep && *keep ? std::filesystem::path(keep) : Paths::DataDir();
        std::filesystem::create_directories(folder);
        const auto file = folder / ("layout-" + name + ".png");
        std::string error;
        EXPECT_TRUE(render::RenderService::Get().SaveScreenshot(file.string(), &error)) << error;
        std::printf("picture: %s\n", file.c_str());
    }
    // From the start card to the game screen, as its play button does, and a second to settle.
    void Play() {
        scene().FindObjectOfType<ScreenSwithcer>()->ShowGameScreen();
        for (int i = 0; i < 60; ++i) _engine->Frame(1.0f / 60.0f);
    }
    GameObject* Find(const std::string& path) const { return scene().Find(path); }
    ui::Rect RectOf(const std::string& path) const {
        GameObject* go = Find(path);
        if (!go || !go->GetComponent<ui::RectTransform>()) throw std::logic_error("no interface object " + path);
        return go->GetComponent<ui::RectTransform>()->screenRect();
    }
    // The screen rectangle the box of the object's mesh covers (a unit box without one).
    ui::Rect Projected(const GameObject& go) const {
        glm::vec3 low(-0.5f), high(0.5f);
        if (const auto* filter = go.GetComponent<render::MeshFilter>(); filter && filter->sharedMesh()) {
            low = filter->sharedMesh()->boundsMin;
            high = filter->sharedMesh()->boundsMax;
        }
        return Projected(go.transform().localToWorldMatrix(), low, high);
    }
    // The screen rectangle a box, given in the frame `toWorld` takes to the world, covers.
    ui::Rect Projected(const glm::mat4& toWorld, const glm::vec3& low, const glm::vec3& high) const {
        const auto* camera = scene().FindObjectOfType<render::Camera>();
        const glm::vec2 size(input::Screen::Get().size());
        ui::Rect r{glm::vec2(1e9f), glm::vec2(-1e9f)};
        for (float x : {low.x, high.x})
            for (float y : {low.y, high.y})
                for (float z : {low.z, high.z}) {
                    const glm::vec3 world = toWorld * glm::vec4(x, y, z, 1.0f);
                    const glm::vec2 p(camera->WorldToScreenPoint(world, size));
                    r.min = glm::min(r.min, p);
                    r.max = glm::max(r.max, p);
                }
        return r;
    }
    // Pixels between two world points once projected: how tall something between them looks.
    float ScreenDistance(const glm::vec3& a, const glm::vec3& b) const {
        const auto* camera = scene().FindObjectOfType<render::Camera>();
        const glm::vec2 size(input::Screen::Get().size());
        return glm::length(glm::vec2(camera->WorldToScreenPoint(a, size)) -
                           glm::vec2(camera->WorldToScreenPoint(b, size)));
    }
    void Seconds(float s) {
        for (int i = 0; i < static_cast<int>(s * 60.0f); ++i) _engine->Frame(1.0f / 60.0f);
    }
    ui::Rect Safe() const {
        const input::PixelRect s = input::Screen::Get().safeArea();
        return {{s.x, s.y}, {s.x + s.width, s.y + s.height}};
    }

private:
    std::unique_ptr<render::testing::OffscreenGl> _gl;  // made first, so it outlives the engine
    std::unique_ptr<Engine> _engine;
    bool _draws = false;
};

std::string Show(const ui::Rect& r) {
    return "(" + std::to_string(int(r.min.x)) + "," + std::to_string(int(r.min.y)) + ")-(" +
           std::to_string(int(r.max.x)) + "," + std::to_string(int(r.max.y)) + ")";
}

bool Inside(const ui::Rect& inner, const ui::Rect& outer) {
    constexpr float kSlack = 1.0f;
    return inner.min.x >= outer.min.x - kSlack && inner.min.y >= outer.min.y - kSlack &&
           inner.max.x <= outer.max.x + kSlack && inner.max.y <= outer.max.y + kSlack;
}

bool Overlap(const ui::Rect& a, const ui::Rect& b) {
    return a.min.x < b.max.x && b.min.x < a.max.x && a.min.y < b.max.y && b.min.y < a.max.y;
}

const GameObject* ChildNamed(const GameObject& go, const std::string& name) {
    for (const Transform* child : go.transform().children())
        if (child->gameObject().name() == name) return &child->gameObject();
    return nullptr;
}

// The screen rectangle of the letter in hand, at the aiming point, as its mesh stands; none while
// the hand is empty.
std::optional<ui::Rect> LetterInHand(SceneOnScreen& s) {
    const glm::vec3 aim = s.scene().FindObjectOfType<SpawnPoint>()->MovePoint()->position();
    for (const Ref<JellyLetter>& ref : s.scene().FindObjectOfType<LetterSpawner>()->SpawnedLetter())
        if (const JellyLetter* letter = ref.Get();
            letter && letter->SharedMesh() && glm::distance(letter->transform().position(), aim) < 0.1f)
            return s.Projected(letter->transform().localToWorldMatrix(), letter->SharedMesh()->boundsMin,
                               letter->SharedMesh()->boundsMax);
    return std::nullopt;
}

struct SceneCase {
    const char* file;
    int mechanic;                                            // 0 for the menu
    std::vector<std::string> panels;                         // interface objects that keep to the safe area
    std::vector<std::pair<std::string, std::string>> apart;  // interface objects that must not overlap
    // The nearest row (z) where a thrown letter comes to rest, where the floor runs on nearer than
    // any letter comes; the floor's front glass, or its near edge, where none.
    std::optional<float> nearestRest = std::nullopt;
    // The drop scene's jar stands on the alphabet strip: on a narrow screen its hints cover the
    // strip rather than the jar's floor.
    bool hintsMayCoverTheStrip = false;
};

void PrintTo(const SceneCase& c, std::ostream* os) { *os << c.file; }

const char* const kMechanicPanels[] = {"Canvas/Title", "Canvas/Screens/Game/Pause", "Canvas/Alphabet",
                                       "Shell/Safe/Home", "Shell/Safe/Wallet"};

class Layout : public testing::TestWithParam<SceneCase> {};

TEST_P(Layout, NothingAPlayerNeedsIsCutOrCoveredOnAnyScreen) {
    const SceneCase& c = GetParam();
    for (const ScreenCase& screen : kScreens) {
        SCOPED_TRACE(screen.name);
        // The longest goal word of every mechanic is its last level's.
        SceneOnScreen s(c.file, c.mechanic, screen, 24);
        if (c.mechanic > 0) {
            // The start card stands over the level until play; the goal word it introduces, the
            // moves and next cards and the letter in hand show around it, all clear of the card,
            // and the card keeps to the safe area, off the title, the buttons and the alphabet.
            const ui::Rect card = s.RectOf("Canvas/Screens/Start/Card");
            EXPECT_TRUE(Inside(card, s.Safe())) << "the start card at " << Show(card) << " leaves the safe area";
            for (const std::string& path : c.panels)
                EXPECT_FALSE(Overlap(s.RectOf(path), card))
                    << path << " at " << Show(s.RectOf(path)) << " lies under the start card at " << Show(card);
            std::vector<std::pair<std::string, ui::Rect>> shown;
            const Level* level = s.scene().FindObjectOfType<LevelManager>()->CurrentLevel();
            ASSERT_NE(level, nullptr);
            const LevelGoalText& goal = *level->GoalText();
            for (std::size_t i = 0; i < goal.CellCount(); ++i) {
                const GameObject* tile = ChildNamed(goal.Cell(i)->gameObject(), "Tile");
                ASSERT_NE(tile, nullptr);
                shown.emplace_back("goal cell " + std::to_string(i), s.Projected(*tile));
            }
            shown.emplace_back("the moves card", s.Projected(*s.Find("Spawner/Moves/Tile")));
            shown.emplace_back("the next card", s.Projected(*s.Find("Next Caption/Tile")));
            // The level's own letters in the arena may lie under the card until play.
            const std::optional<ui::Rect> hand = LetterInHand(s);
            ASSERT_TRUE(hand) << "a letter is in hand";
            shown.emplace_back("the letter in hand", *hand);
            for (const auto& [what, r] : shown)
                EXPECT_FALSE(Overlap(r, card))
                    << what << " at " << Show(r) << " lies under the start card at " << Show(card);
            s.Play();
        }
        std::string scene = c.file;
        s.Picture(scene.substr(scene.find('/') + 1, scene.find('.') - scene.find('/') - 1) + "-" + screen.name);
        const ui::Rect safe = s.Safe();
        std::vector<ui::Rect> covers;
        for (const std::string& path : c.panels) {
            const ui::Rect r = s.RectOf(path);
            EXPECT_TRUE(Inside(r, safe)) << path << " at " << Show(r) << " leaves the safe area " << Show(safe);
            covers.push_back(r);
        }
        for (const auto& [a, b] : c.apart)
            EXPECT_FALSE(Overlap(s.RectOf(a), s.RectOf(b)))
                << a << " at " << Show(s.RectOf(a)) << " covers " << b << " at " << Show(s.RectOf(b));
        std::vector<std::pair<std::string, const GameObject*>> boards;
        if (c.mechanic == 0) {
            // The title's letters, between the wallet and the subtitle.
            for (const auto& letter : s.Find("Title")->transform().children())
                boards.emplace_back("title letter " + letter->gameObject().name(), &letter->gameObject());
            covers.push_back(s.RectOf("Canvas/Safe/Subtitle"));
        } else {
            const Level* level = s.scene().FindObjectOfType<LevelManager>()->CurrentLevel();
            ASSERT_NE(level, nullptr);
            const LevelGoalText& goal = *level->GoalText();
            ASSERT_GE(goal.CellCount(), 6u);
            for (std::size_t i = 0; i < goal.CellCount(); ++i)
                boards.emplace_back("goal cell " + std::to_string(i), ChildNamed(goal.Cell(i)->gameObject(), "Tile"));
            boards.emplace_back("moves card", s.Find("Spawner/Moves/Tile"));
            boards.emplace_back("next card", s.Find("Next Caption/Tile"));
            // Whichever letter waits on the next card, the widest and tallest too, it stays on the
            // card: each letter's box where the waiting one stands, as it stands.
            auto* spawner = s.scene().FindObjectOfType<LetterSpawner>();
            const JellyLetter* waiting = spawner->CurrentJellyLetter();
            ASSERT_NE(waiting, nullptr) << "a letter waits on the next card";
            const ui::Rect card = s.Projected(*s.Find("Next Caption/Tile"));
            const glm::mat4 pose = waiting->transform().localToWorldMatrix();
            float letterHeight = 0.0f;
            for (int grade = 0; grade < 26; ++grade) {
                JellyLetter* probe = spawner->SpawnJellyLetter(grade, waiting->transform().position(),
                                                               waiting->transform().rotation(), false);
                const auto mesh = probe->SharedMesh();
                const float scale = probe->transform().lossyScale().y;
                probe->DestroyLetter();
                ASSERT_NE(mesh, nullptr);
                letterHeight = std::max(letterHeight, (mesh->boundsMax.y - mesh->boundsMin.y) * scale);
                const ui::Rect r = s.Projected(pose, mesh->boundsMin, mesh->boundsMax);
                EXPECT_TRUE(Inside(r, card)) << "a waiting " << char('A' + grade) << " at " << Show(r)
                                             << " hangs out of the next card at " << Show(card);
            }
            // A letter at rest anywhere on the floor, against a side wall or in a corner too, is
            // on the screen and off the interface and the cards: the floor's corners, between the
            // walls' inner faces, from its nearest resting row to the back wall, on the floor and
            // a standing letter's height above it.
            const auto face = [&s](const char* path, float side) {
                const GameObject* go = s.Find(path);
                return go ? go->transform().position() + 0.5f * side * go->transform().lossyScale()
                          : glm::vec3(std::nanf(""));
            };
            const float left = face("Arena/Left Wall", 1.0f).x, right = face("Arena/Right Wall", -1.0f).x;
            const float far = face("Arena/Back Wall", -1.0f).z;
            const float near = c.nearestRest                 ? *c.nearestRest
                               : s.Find("Arena/Front Glass") ? face("Arena/Front Glass", 1.0f).z
                                                             : face("Arena/Floor", -1.0f).z;
            ASSERT_TRUE(left < right && near < far) << "the arena's walls";
            const ui::Rect cards[] = {s.Projected(*s.Find("Spawner/Moves/Tile")), card};
            const auto* camera = s.scene().FindObjectOfType<render::Camera>();
            for (float x : {left, right})
                for (float z : {near, far})
                    for (float y : {0.0f, letterHeight}) {
                        const glm::vec2 p(
                            camera->WorldToScreenPoint({x, y, z}, glm::vec2(input::Screen::Get().size())));
                        const ui::Rect at{p, p};
                        const std::string where = "the floor's " + std::string(z == near ? "near " : "far ") +
                                                  (x == left ? "left" : "right") + " corner" +
                                                  (y > 0.0f ? " at a letter's height" : "") + " at " + Show(at);
                        EXPECT_TRUE(Inside(at, safe)) << where << " leaves the safe area " << Show(safe);
                        for (std::size_t i = 0; i < c.panels.size(); ++i)
                            EXPECT_FALSE(Overlap(at, covers[i])) << where << " lies under " << c.panels[i];
                        for (const ui::Rect& tile : cards)
                            EXPECT_FALSE(Overlap(at, tile)) << where << " lies under a card at " << Show(tile);
                    }
        }
        for (const auto& [what, go] : boards) {
            ASSERT_NE(go, nullptr) << what;
            const ui::Rect r = s.Projected(*go);
            EXPECT_TRUE(Inside(r, safe)) << what << " at " << Show(r) << " is cut by the safe area " << Show(safe);
            for (std::size_t i = 0; i < covers.size(); ++i)
                EXPECT_FALSE(Overlap(r, covers[i]))
                    << what << " at " << Show(r) << " lies under "
                    << (i < c.panels.size() ? c.panels[i] : "the subtitle") << " at " << Show(covers[i]);
        }
        if (c.mechanic == 0) continue;
        // The tutorial's hint cards, as the tutorial shows them over the first levels' play: in the
        // safe area, with the alphabet strip, the boards and the letter in hand readable beside them.
        std::vector<std::pair<std::string, ui::Rect>> beside;
        if (!c.hintsMayCoverTheStrip) beside.emplace_back("Canvas/Alphabet", s.RectOf("Canvas/Alphabet"));
        for (const auto& [what, go] : boards) beside.emplace_back(what, s.Projected(*go));
        if (const std::optional<ui::Rect> hand = LetterInHand(s)) beside.emplace_back("the letter in hand", *hand);
        for (const std::string hint : {"Shell/Hints/Hint1", "Shell/Hints/Hint2", "Shell/Hints/Hint3"}) {
            s.Find(hint)->SetActive(true);
            s.Seconds(0.05f);
            const ui::Rect card = s.RectOf(hint + "/Card");
            s.Find(hint)->SetActive(false);
            EXPECT_TRUE(Inside(card, safe)) << hint << " at " << Show(card) << " leaves the safe area " << Show(safe);
            for (const auto& [what, r] : beside)
                EXPECT_FALSE(Overlap(r, card))
                    << what << " at " << Show(r) << " lies under " << hint << " at " << Show(card);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Scenes, Layout,
    testing::Values(
        SceneCase{"scenes/menu.json",
                  0,
                  {"Canvas/Safe/Wallet", "Canvas/Safe/Mechanics/Drop", "Canvas/Safe/Mechanics/Tap",
                   "Canvas/Safe/Btn_sound", "Canvas/Safe/Btn_vibro"},
                  {{"Canvas/Safe/Wallet", "Canvas/Safe/Mechanics/Drop"},
                   {"Canvas/Safe/Mechanics/Tap", "Canvas/Safe/Btn_sound"},
                   {"Canvas/Safe/Mechanics/Tap", "Canvas/Safe/Btn_vibro"}}},
        SceneCase{
            "scenes/drop.json", 1, {std::begin(kMechanicPanels), std::end(kMechanicPanels)}, {}, std::nullopt, true},
        SceneCase{"scenes/sling.json", 2, {std::begin(kMechanicPanels), std::end(kMechanicPanels)}, {}, -1.0f},
        SceneCase{"scenes/launcher.json", 3, {std::begin(kMechanicPanels), std::end(kMechanicPanels)}, {}, 10.0f},
        SceneCase{"scenes/tap.json", 4, {std::begin(kMechanicPanels), std::end(kMechanicPanels)}, {}, -1.0f}),
    [](const testing::TestParamInfo<SceneCase>& param) {
        std::string name = param.param.file;
        name = name.substr(name.find('/') + 1);
        return name.substr(0, name.find('.'));
    });

// A landed letter reads at about 40 px on the smallest common phone, wherever it comes to rest on
// the floor: the glyph itself, or the camera-facing label of its character that stands in for it
// when it would look smaller or lies turned round. Letters are put down near and far, left and
// right, as throws leave them, and measured through the scene's fitted camera.
TEST(Readability, ALandedLetterReadsAtFortyPixelsInEveryMechanic) {
    constexpr float kCapitalHeight = 0.5f;  // a capital of the label's font stands half its size
    constexpr float kMinPixels = 38.0f;
    const ScreenCase& phone = kScreens[0];
    for (const auto& [file, mechanic] : {std::pair{"scenes/drop.json", 1}, std::pair{"scenes/sling.json", 2},
                                         std::pair{"scenes/launcher.json", 3}, std::pair{"scenes/tap.json", 4}}) {
        SCOPED_TRACE(file);
        SceneOnScreen s(file, mechanic, phone, 0);
        s.Play();
        auto* spawner = s.scene().FindObjectOfType<LetterSpawner>();
        const GameObject* floor = s.Find("Arena/Floor");
        ASSERT_TRUE(spawner && floor);
        const glm::quat held = s.scene().FindObjectOfType<SpawnPoint>()->MovePoint()->rotation();
        const glm::vec3 centre = floor->transform().position(), extent = floor->transform().lossyScale();
        // Four grades, so no two of them merge; near and far rows, towards both walls.
        const glm::vec2 spots[] = {{-0.36f, 0.4f}, {-0.12f, -0.35f}, {0.12f, 0.4f}, {0.36f, -0.35f}};
        std::vector<Ref<JellyLetter>> letters;
        for (int i = 0; i < 4; ++i) {
            const glm::vec3 at{centre.x + spots[i].x * extent.x, centre.y + 0.5f * extent.y + 1.0f,
                               centre.z + spots[i].y * extent.z};
            letters.emplace_back(spawner->SpawnJellyLetter(i, at, held, false));
        }
        s.Seconds(2.0f);
        const auto* camera = s.scene().FindObjectOfType<render::Camera>();
        const glm::vec3 cameraUp = camera->transform().up();
        for (const Ref<JellyLetter>& ref : letters) {
            const JellyLetter* letter = ref.Get();
            ASSERT_NE(letter, nullptr);
            const Transform& t = letter->transform();
            SCOPED_TRACE("grade " + std::to_string(letter->ID()) + " at " + std::to_string(t.position().x) + "," +
                         std::to_string(t.position().z));
            const auto mesh = letter->SharedMesh();
            ASSERT_NE(mesh, nullptr);
            // The glyph as it lies: the height of its face, foreshortened by how it lies.
            const glm::vec3 mid = 0.5f * (mesh->boundsMin + mesh->boundsMax);
            const auto world = [&t](const glm::vec3& local) {
                return glm::vec3(t.localToWorldMatrix() * glm::vec4(local, 1.0f));
            };
            const float glyph =
                s.ScreenDistance(world({mid.x, mesh->boundsMin.y, mid.z}), world({mid.x, mesh->boundsMax.y, mid.z}));
            const auto* facing = letter->GetComponent<FacingLabel>();
            const auto* label = letter->gameObject().GetComponentInChildren<render::TextMesh>(true);
            ASSERT_TRUE(facing && label);
            float reads = glyph;
            if (facing->IsShown()) {
                const glm::vec3 at = label->transform().position();
                const float capital = label->size() * label->transform().lossyScale().y * kCapitalHeight;
                reads = s.ScreenDistance(at, at + cameraUp * capital);
            }
            EXPECT_GE(reads, kMinPixels) << "the glyph is " << glyph << " px, its label "
                                         << (facing->IsShown() ? "is shown" : "is hidden");
        }
    }
}

}  // namespace
}  // namespace jw::game::test
