#include "game/bot/Autoplay.h"

#include <charconv>
#include <iostream>
#include <stdexcept>

#include <fmt/format.h>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/physics/Physics.h"
#include "engine/replay/Commands.h"
#include "engine/storage/Prefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "game/bot/DropStrategy.h"
#include "game/levels/GameScreen.h"
#include "game/levels/Level.h"
#include "game/levels/LevelManager.h"
#include "game/levels/LevelSettings.h"
#include "game/levels/LoseScreen.h"
#include "game/levels/ScreenSwithcer.h"
#include "game/levels/StartScreen.h"
#include "game/levels/WinScreen.h"
#include "game/mechanics/GameButton.h"
#include "game/mechanics/LetterMover.h"
#include "game/puzzle/Alphabet.h"
#include "game/puzzle/JellyLetter.h"
#include "game/puzzle/LetterSpawner.h"
#include "game/puzzle/LevelGoalText.h"
#include "game/puzzle/Mechanic.h"
#include "game/puzzle/SpawnPoint.h"
#include "game/puzzle/obstacles/IceCube.h"
#include "game/shell/MechanicEntry.h"
#include "game/shell/MechanicsPicker.h"

namespace jw::game {

namespace {

constexpr float kCalmSpeed = 0.8f;   // m/s: the arena has settled enough to read
constexpr float kMinSettle = 0.35f;  // s after a release before the next is planned
constexpr float kMaxSettle = 2.5f;

// The letters a level places lie in the arena from its first frame, but the spawner adopts them
// only a moment later (Level::kAdoptionDelay); until then they are missing from what the bot reads.
bool PlacedLettersPending(const Level& level) {
    for (const JellyLetter* letter : level.gameObject().GetComponentsInChildren<JellyLetter>())
        if (!letter->gameObject().GetComponentInParent<IceCube>(true)) return true;
    return false;
}

}  // namespace

// What the bot sees this frame; absent pieces mean the scene is still coming up.
struct Autoplay::View {
    jw::Scene* scene = nullptr;
    ScreenSwithcer* switcher = nullptr;
    LevelManager* manager = nullptr;
    LetterSpawner* spawner = nullptr;
    LetterMover* mover = nullptr;
    GameObject* shown = nullptr;  // the panel that is up
};

Autoplay::Autoplay(Engine& engine) : _engine(engine) {}

Autoplay::~Autoplay() {
    if (_systemId) _engine.RemoveSystem(_systemId);
}

bool Autoplay::ParseLevels(const std::string& text, int& first, int& last) {
    const std::size_t dash = text.find('-');
    if (dash == std::string::npos) return false;
    auto number = [](std::string_view s, int& out) {
        auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
        return ec == std::errc() && p == s.data() + s.size();
    };
    int a = 0, b = 0;
    if (!number(std::string_view(text).substr(0, dash), a) || !number(std::string_view(text).substr(dash + 1), b))
        return false;
    if (a < 1 || b < a) return false;
    first = a;
    last = b;
    return true;
}

Autoplay& Autoplay::Install(Engine& engine, const Options& options) {
    Autoplay& bot = engine.Service<Autoplay>();
    bot._options = options;
    if (!bot._installed) {
        bot._installed = true;
        // After LateUpdate: what is fed now is what the next frame's input reads.
        bot._systemId = engine.AddSystem(FramePhase::AfterLateUpdate, 1000, "autoplay", [&bot] { bot.Tick(); });
    }
    return bot;
}

std::string Autoplay::SceneOfMechanic(const std::string& name) { return MechanicScene(MechanicNamed(name)); }

bool Autoplay::InstallFromFlags(Engine& engine, const std::string& levels, const std::string& mechanic, bool trace) {
    Options options;
    options.trace = trace;
    if (!levels.empty() && !ParseLevels(levels, options.firstLevel, options.lastLevel)) {
        std::cerr << "jellyword: --levels takes a range of level numbers such as 1-20, got '" << levels << "'\n";
        return false;
    }
    if (!mechanic.empty()) {
        options.scene = SceneOfMechanic(mechanic);
        if (options.scene.empty()) {
            std::cerr << "jellyword: --mechanic takes drop, sling, launcher or tap, got '" << mechanic << "'\n";
            return false;
        }
    }
    Install(engine, options);
    return true;
}

int Autoplay::wins() const {
    int w = 0;
    for (const Result& r : _results) w += r.won ? 1 : 0;
    return w;
}

std::ostream& Autoplay::out() const { return _options.out ? *_options.out : std::cout; }

void Autoplay::ClickButtonUnder(const GameObject& root) {
    for (ui::Button* button : root.GetComponentsInChildren<ui::Button>()) {
        if (!button->IsInteractable()) continue;
        const auto* rect = button->GetComponent<ui::RectTransform>();
        if (!rect) continue;
        _script.Wait(12);
        _script.Click(rect->screenRect().center());
        _script.Wait(6);
        return;
    }
}

void Autoplay::RegisterCommands(Engine& engine) {
    replay::Commands::Get().Register(kLevelJump, [&engine](const std::vector<std::int32_t>& a) {
        if (a.size() != 4) throw std::invalid_argument("level-jump takes mechanics, level index, level number, scene");
        const Mechanic mechanic = MechanicNumbered(a[0]);
        if (mechanic == Mechanic::None) throw std::invalid_argument("level-jump names no mechanic");
        auto& prefs = storage::Prefs::Instance();
        prefs.SetInt(LevelManager::LevelKey(mechanic), a[1]);
        prefs.SetInt(LevelManager::GlobalLevelKey(mechanic), a[2]);
        engine.scenes().LoadScene(a[3]);
    });
}

void Autoplay::JumpTo(jw::Scene& scene, Mechanic mechanic, int levelIndex, int levelNumber) {
    // Not a player's move: a command, so that a recording of the bot's session replays it.
    if (!replay::Commands::Get().Has(kLevelJump)) RegisterCommands(_engine);
    replay::Commands::Get().Run({kLevelJump, {StoredNumber(mechanic), levelIndex, levelNumber, scene.buildIndex()}});
    _inLevel = false;
    _throwing = false;
    _script.Clear();
}

void Autoplay::Tick() {
    if (_done) return;
    if (!_script.Idle()) {
        _script.Feed(input::Input::Get());
        // The throw's script has run out (the release, and whatever the hand watched after it).
        if (_script.Idle() && _throwing) {
            _throwing = false;
            _lastRelease = Time::time();
        }
        return;
    }
    if (_engine.scenes().hasPendingLoad()) return;

    View v;
    v.scene = &_engine.scenes().activeScene();
    v.switcher = v.scene->FindObjectOfType<ScreenSwithcer>();
    v.manager = v.scene->FindObjectOfType<LevelManager>();
    v.spawner = v.scene->FindObjectOfType<LetterSpawner>();
    v.mover = v.scene->FindObjectOfType<LetterMover>();
    if (!v.spawner || !v.mover) {
        // Not in a mechanic's scene: on the menu, the chosen mechanic's button.
        for (MechanicEntry* entry : v.scene->FindObjectsOfType<MechanicEntry>())
            if (entry->SceneIndex() >= 0 &&
                _engine.scenes().buildList().at(static_cast<std::size_t>(entry->SceneIndex())) == _options.scene) {
                ClickButtonUnder(entry->gameObject());
                return;
            }
        return;
    }
    if (!v.switcher || !v.manager || v.manager->PlayableLevelCount() == 0) return;
    for (const Ref<ScreenActivator>& screen : v.switcher->Screens())
        if (ScreenActivator* s = screen.Get(); s && s->gameObject().activeInHierarchy()) v.shown = &s->gameObject();
    const Mechanic mechanic = LetterHand::MechanicOf(*v.scene);

    // The stored progress decides the first level; make it the range's first, once.
    if (!_aligned) {
        _aligned = true;
        const int count = static_cast<int>(v.manager->LevelCount());
        if (v.manager->GlobalLevelID() != _options.firstLevel) {
            JumpTo(*v.scene, mechanic, (_options.firstLevel - 1) % count, _options.firstLevel);
            return;
        }
    }

    Level* level = v.manager->CurrentLevel();
    if (level && level->Id() != _level) {
        _inLevel = true;
        _level = level->Id();
        _levelNumber = v.manager->GlobalLevelID();
        const LevelSettings* settings = level->Settings();
        _goalWord = settings ? settings->goalWordText() : std::string("?");
        _throws = 0;
        _levelStart = Time::time();
        _resultAt = -1.0;
        _lastRelease = -1e9;
    }
    if (!v.shown) return;

    if (v.shown->GetComponent<StartScreen>()) {
        ClickButtonUnder(*v.shown);
    } else if (v.shown->GetComponent<GameScreen>()) {
        if (_inLevel && Time::time() - _levelStart > _options.levelTimeLimit) {
            Finish(v, false);
            return;
        }
        Play(v);
    } else if (v.shown->GetComponent<WinScreen>() || v.shown->GetComponent<LoseScreen>()) {
        if (_resultAt < 0.0) _resultAt = Time::time();
        // The continue button shows the result that stands: a loss can still turn into a win.
        const auto* result = v.shown->GetComponent<ResultScreen>();
        const ui::Button* button = result ? result->ContinueButton() : nullptr;
        if (_inLevel && button && button->gameObject().activeInHierarchy())
            Finish(v, v.shown->GetComponent<WinScreen>() != nullptr);
    }
}

void Autoplay::Play(const View& v) {
    LetterMover& mover = *v.mover;
    JellyLetter* letter = mover.CurrentLetter();
    // Not the mover's press flag: a press the level's end cut short leaves it set (the release
    // of an inactive mover is ignored) until the next press, which is what comes next here.
    if (!mover.IsActive() || !letter) return;
    const SpawnPoint* points = v.spawner->gameObject().GetComponentInChildren<SpawnPoint>();
    if (!points) return;
    // Only a letter that has arrived: the bring tween ends exactly on the aiming point.
    const glm::vec3 aim = points->MovePoint()->position();
    const glm::vec3 here = letter->transform().position();
    if (glm::distance(here, aim) > 1e-3f) return;

    // A player sees the placed letters before the first throw; so does the bot.
    if (Level* level = v.manager->CurrentLevel(); level && PlacedLettersPending(*level)) return;
    // Let the last drop land and its merges happen before reading the arena.
    const double sinceRelease = Time::time() - _lastRelease;
    if (sinceRelease < kMinSettle) return;
    // What the word still asks for: the grades of its closed cells. A letter is worth keeping
    // within reach while a merge or two of it leads to one of them.
    std::vector<int> closed;
    if (Level* level = v.manager->CurrentLevel(); level && level->GoalText()) {
        const LevelGoalText& goal = *level->GoalText();
        for (std::size_t i = 0; i < goal.CellCount(); ++i)
            if (!goal.IsOpened(i) && Alphabet::Contains(goal.GoalWord()[i]))
                closed.push_back(Alphabet::GradeByKey(goal.GoalWord()[i]));
    }
    auto needed = [&closed](int grade) {
        for (int t : closed)
            if (t - grade >= 1 && t - grade <= 2 && (t >= 100) == (grade >= 100)) return true;
        return false;
    };
    DropStrategy::Arena arena;
    bool calm = true;
    for (const Ref<JellyLetter>& ref : v.spawner->SpawnedLetter()) {
        JellyLetter* l = ref.Get();
        if (!l || l == letter || l == v.spawner->CurrentJellyLetter() || l->IsDestroying()) continue;
        if (!l->gameObject().activeInHierarchy()) continue;
        if (glm::length(l->GetVelocity()) > kCalmSpeed) calm = false;
        arena.letters.push_back({l->ID(), l->transform().position(), needed(l->ID())});
    }
    if (!calm && sinceRelease < kMaxSettle) return;
    arena.left = points->LeftMoveLimit()->position().x;
    arena.right = points->RightMoveLimit()->position().x;
    jw::Scene* scene = v.scene;
    const float top = aim.y - 0.6f;
    arena.surfaceAt = [scene, top](float x) {
        physics::RaycastHit hit;
        if (physics::Physics::Raycast(*scene, {x, top, 0.0f}, {0.0f, -1.0f, 0.0f}, hit)) return hit.point.y;
        return 0.0f;
    };

    const Mechanic mechanic = LetterHand::MechanicOf(*v.scene);
    if (!_thrower || _throwerMechanics != mechanic) {
        _thrower = Thrower::For(mechanic);
        _throwerMechanics = mechanic;
    }
    if (!_thrower) return;
    const ThrowContext context{
        *v.scene, mover, *letter, *points, arena, needed(letter->ID()), _options.trace ? &out() : nullptr};
    _thrower->Throw(context, _script);
    ++_throws;
    _throwing = true;
}

void Autoplay::Finish(const View& v, bool won) {
    Result r;
    r.level = _levelNumber;
    r.goalWord = _goalWord;
    r.won = won;
    r.throws = _throws;
    r.seconds = static_cast<float>((_resultAt >= 0.0 ? _resultAt : Time::time()) - _levelStart);
    _results.push_back(r);
    out() << fmt::format("level {} {}: {} after {} throws, {:.1f} s\n", r.level, r.goalWord, won ? "won" : "lost",
                         r.throws, r.seconds)
          << std::flush;
    _inLevel = false;

    const int wanted = _options.lastLevel - _options.firstLevel + 1;
    if (static_cast<int>(_results.size()) >= wanted) {
        out() << fmt::format("won {} of {}\n", wins(), static_cast<int>(_results.size())) << std::flush;
        _done = true;
        if (_options.quitWhenDone) _engine.RequestQuit();
        return;
    }
    if (won) {
        if (v.shown) ClickButtonUnder(*v.shown);
        return;
    }
    // A lost level is not played again: the stored progress moves on and the scene starts over.
    const int count = static_cast<int>(v.manager->LevelCount());
    JumpTo(*v.scene, LetterHand::MechanicOf(*v.scene), (v.manager->CurrentLevelID() + 1) % count,
           v.manager->GlobalLevelID() + 1);
}

}  // namespace jw::game
