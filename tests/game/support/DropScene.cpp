/*
 * Boots a whole engine on a chosen data directory, loads the drop scene from the build list and
 * plays it through a scripted pointer. Every wait goes through Until and so through Frames, which
 * feeds the pointer before each engine frame, so input, game and clock advance together in steps
 * of kFrame. The data directory, preferences and analytics are process-wide and are set before the
 * engine exists, so two of these objects must not be alive together. Lookups throw
 * std::logic_error naming what is absent, so a changed scene fails with a readable message.
 */
#include "DropScene.h"

#include <stdexcept>

#include "app/EngineSetup.h"
#include "engine/analytics/Analytics.h"
#include "engine/assets/AssetRegistry.h"
#include "engine/core/Paths.h"
#include "engine/haptics/Haptics.h"
#include "engine/haptics/RecordingHapticBackend.h"
#include "engine/input/Input.h"
#include "engine/input/Screen.h"
#include "engine/render/RenderService.h"
#include "engine/storage/Prefs.h"
#include "engine/ui/RectTransform.h"
#include "game/levels/LevelManager.h"
#include "game/levels/ScreenSwithcer.h"
#include "game/mechanics/FirstLetterMover.h"
#include "game/puzzle/JellyLetter.h"
#include "game/puzzle/LetterSpawner.h"
#include "game/puzzle/SpawnPoint.h"
#include "game/puzzle/TextLabel.h"

namespace jw::game::test {

namespace {

// Turns an absent component into an exception, which is what lets the accessors below hand out
// references without a check of their own.
template <class T> T& The(const Scene& scene, const char* what) {
    T* t = scene.FindObjectOfType<T>(true);
    if (!t) throw std::logic_error(std::string("the drop scene has no ") + what);
    return *t;
}

}  // namespace

DropScene::DropScene(const std::filesystem::path& dataDir, glm::ivec2 screen, bool draw, int startLevel) {
    Paths::SetDataDir(dataDir);
    storage::Prefs::SetInstance(std::make_unique<storage::Prefs>(dataDir));
    // Progress has to be stored before the scene loads, since that is when its objects start up. A
    // startLevel of 3 stores 3 and 4 under the two keys; a negative one leaves whatever the
    // directory already holds, which is how a restart keeps its progress.
    if (startLevel >= 0) {
        storage::Prefs::Instance().SetInt("Level ID_1", startLevel);
        storage::Prefs::Instance().SetInt("Global Level ID_1", startLevel + 1);
    }
    analytics::AnalyticsOptions analyticsOptions;
    analyticsOptions.dataDir = dataDir;
    analytics::Analytics::SetInstance(std::make_unique<analytics::Analytics>(analyticsOptions));

    _engine = std::make_unique<Engine>();
    _engine->SetRenderingEnabled(draw);
    app::InstallEngine(*_engine, {.audio = false});
    // Uses the GL context current at this moment, so a drawing test makes its context current
    // before constructing the scene.
    if (draw && !render::RenderService::Get().InitOnCurrentContext()) throw std::runtime_error("no usable OpenGL");
    _engine->Service<haptics::Haptics>().UseBackend(std::make_unique<haptics::RecordingHapticBackend>());
    input::Screen::Get().SetSize(screen.x, screen.y);

    SceneManager& scenes = _engine->scenes();
    const auto& list = scenes.buildList();
    int index = -1;
    for (std::size_t i = 0; i < list.size(); ++i)
        if (list[i] == "scenes/drop.json") index = static_cast<int>(i);
    if (index < 0) throw std::logic_error("scenes/drop.json is not in the build list");
    scenes.LoadSceneNow(index);
}

// The order matters: quitting runs while the scene and services still exist, rendering shuts down
// while its service can still be found, and analytics is removed only after the engine that may
// report to it is gone.
DropScene::~DropScene() {
    _engine->ApplicationQuit();
    if (auto* render = _engine->FindService<render::RenderService>()) render->Shutdown();
    _engine.reset();
    analytics::Analytics::SetInstance(nullptr);
}

Scene& DropScene::scene() const { return _engine->scenes().activeScene(); }
LevelManager& DropScene::manager() const { return The<LevelManager>(scene(), "level manager"); }
ScreenSwithcer& DropScene::switcher() const { return The<ScreenSwithcer>(scene(), "screen switcher"); }
LetterSpawner& DropScene::spawner() const { return The<LetterSpawner>(scene(), "spawner"); }
FirstLetterMover& DropScene::mover() const { return The<FirstLetterMover>(scene(), "drag-and-drop mover"); }

GameObject& DropScene::Find(const std::string& path) const {
    GameObject* go = scene().Find(path);
    if (!go) throw std::logic_error("the drop scene has no object " + path);
    return *go;
}

bool DropScene::Shown(const std::string& path) const { return Find(path).activeInHierarchy(); }

std::string DropScene::Text(const std::string& path) const {
    const Component* label = TextLabel::On(Find(path));
    if (!label) throw std::logic_error(path + " has no label");
    return TextLabel::Text(*label);
}

// The pointer is fed first, so each frame already sees the input meant for it.
void DropScene::Frames(int n) {
    for (int i = 0; i < n; ++i) {
        _pointer.Feed(input::Input::Get());
        _engine->Frame(kFrame);
    }
}

bool DropScene::Until(const std::function<bool()>& done, float seconds) {
    // Rounds to the nearest whole frame, because dividing by a float 1/60 may land just under it:
    // 2 seconds give 120 frames.
    const int frames = static_cast<int>(seconds / kFrame + 0.5f);
    for (int i = 0; i < frames; ++i) {
        if (done()) return true;
        Frames(1);
    }
    // The condition is tested before each frame and once more after the last, so one that already
    // holds costs no frame and one met by the final frame still counts.
    return done();
}

glm::vec2 DropScene::PixelOf(const std::string& path) const {
    const auto* rect = Find(path).GetComponent<ui::RectTransform>();
    if (!rect) throw std::logic_error(path + " is not an interface object");
    return rect->screenRect().center();
}

// The position is read once, when the click is queued, so the object should be at rest. The extra
// frame at the end lets the game act on the release before the caller looks.
void DropScene::Click(const std::string& path) {
    _pointer.Click(PixelOf(path));
    Until([this] { return _pointer.Idle(); }, 1.0f);
    Frames(1);
}

glm::vec2 DropScene::PressPoint() const {
    const glm::ivec2 screen = input::Screen::Get().size();
    return {static_cast<float>(screen.x) * 0.5f, static_cast<float>(screen.y) * 0.45f};
}

void DropScene::StartPlaying() {
    if (!Until([this] { return Shown("Canvas/Screens/Start"); }, 2.0f)) throw std::logic_error("no start screen");
    Click("Canvas/Screens/Start/Card/Play");
    if (!LetterInHand()) throw std::logic_error("no letter reached the aiming point");
}

JellyLetter* DropScene::LetterInHand(float seconds) {
    JellyLetter* found = nullptr;
    Until(
        [&] {
            // Asked for again on every check, since the letter held by the mover can change
            // between frames.
            found = mover().CurrentLetter();
            const SpawnPoint* points = spawner().gameObject().GetComponentInChildren<SpawnPoint>();
            return found && glm::distance(found->transform().position(), points->MovePoint()->position()) < 1e-3f;
        },
        seconds);
    return found;
}

void DropScene::Drop(float dx) {
    // Starts half the slide before the press point, so the movement is centred on it: on a
    // 540-pixel-wide screen a dx of 100 runs from x 220 to 320.
    const glm::vec2 start = PressPoint() - glm::vec2(dx * 0.5f, 0.0f);
    _pointer.Press(start);
    _pointer.MoveTo(start + glm::vec2(dx, 0.0f), 8);
    _pointer.Wait(2);
    _pointer.Release();
    Until([this] { return _pointer.Idle(); }, 2.0f);
    Frames(1);
}

void DropScene::DropAt(float x) {
    JellyLetter* letter = LetterInHand();
    if (!letter) throw std::logic_error("no letter in hand to drop");
    // Drop takes a relative slide, so the distance is measured from where the letter stands now:
    // from x 0 to x 1.2 is 90 pixels.
    Drop((x - letter->transform().position().x) * 75.0f);
}

// Returns the first match in the spawner's order. Entries whose object is gone or is being
// destroyed are passed over, as are the letters the mover and the spawner currently hold.
JellyLetter* DropScene::LyingLetter(int grade) const {
    for (const Ref<JellyLetter>& ref : spawner().SpawnedLetter()) {
        JellyLetter* l = ref.Get();
        if (l && !l->IsDestroying() && l->ID() == grade && l != mover().CurrentLetter() &&
            l != spawner().CurrentJellyLetter())
            return l;
    }
    return nullptr;
}

}  // namespace jw::game::test
