// The drag-and-drop scene as shipped, played through the pointer the way a player does: the first
// level won, a level lost by running out of moves, the screens that follow each result, pause, the
// press gate, the drag's limits and the aim line, and the whole stage in view on any screen.

#include <gtest/gtest.h>

#include <sstream>

#include "DropScene.h"
#include "engine/core/GameObject.h"
#include "engine/core/Paths.h"
#include "engine/core/Time.h"
#include "engine/input/Screen.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/TextMesh.h"
#include "engine/softbody/SoftBodyActor.h"
#include "engine/softbody/SoftBodySolver.h"
#include "engine/storage/Prefs.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "game/bot/Autoplay.h"
#include "game/levels/Level.h"
#include "game/levels/LevelManager.h"
#include "game/levels/LevelSettings.h"
#include "game/levels/ScreenSwithcer.h"
#include "game/mechanics/FirstLetterMover.h"
#include "game/puzzle/Alphabet.h"
#include "game/puzzle/FacingLabel.h"
#include "game/puzzle/JellyLetter.h"
#include "game/puzzle/LetterSpawner.h"
#include "game/puzzle/LevelGoalText.h"
#include "game/puzzle/SpawnPoint.h"
#include "game/puzzle/UILetter.h"
#include "game/shell/Balance.h"
#include "game/shell/LevelTile.h"
#include "game/shell/RateUs.h"
#include "game/shell/Wallet.h"

namespace jw::game::test {
namespace {

constexpr int kG = 6, kH = 7;

std::filesystem::path FreshDir(const std::string& name) {
    const auto dir = Paths::DataDir() / name;
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}

int Stored(const char* key) { return storage::Prefs::Instance().GetInt(key, -1); }

// Level 1 is "HI" from the sequence G, H, G, H: the second G goes onto the first (an H opens),
// the second H onto the first H (an I opens, the word is complete). Drops aim at where the
// letters lie now, as a player would.
void WinLevelOne(DropScene& game) {
    game.DropAt(0.0f);  // G
    game.DropAt(2.5f);  // H, off to the side
    game.Seconds(0.6f);
    JellyLetter* g = game.LyingLetter(kG);
    ASSERT_NE(g, nullptr);
    game.DropAt(g->transform().position().x);  // G onto G
    ASSERT_TRUE(game.Until([&] { return game.LyingLetter(kG) == nullptr; }, 3.0f)) << "the two G merged";
    game.Seconds(0.6f);
    JellyLetter* h = game.LyingLetter(kH);
    ASSERT_NE(h, nullptr);
    game.DropAt(h->transform().position().x);  // H onto an H
}

TEST(DropPlay, ScriptedPointerWinsLevelOneAndContinuesToTheNext) {
    DropScene game(FreshDir("win-first"));
    EXPECT_EQ(physics::Physics::gravity(), glm::vec3(0.0f, -20.0f, 0.0f)) << "the mechanic's gravity";
    EXPECT_EQ(game.Title(), "LEVEL 1");
    game.StartPlaying();
    WinLevelOne(game);
    ASSERT_TRUE(game.Until([&] { return game.Shown("Canvas/Screens/Win"); }, 5.0f));
    EXPECT_FALSE(game.Shown("Canvas/Title")) << "the title hides on a result";
    EXPECT_FALSE(game.Shown("Canvas/Screens/Win/Next")) << "no continue before 3 s";
    const int movesLeft = game.spawner().MoveCount();

    // By the continue button the level and its letters are gone, but the finished word is still
    // there to look at, and the moves left have counted up to their number.
    ASSERT_TRUE(game.Until([&] { return game.Shown("Canvas/Screens/Win/Next"); }, 3.5f));
    EXPECT_EQ(game.manager().CurrentLevel(), nullptr);
    EXPECT_TRUE(game.scene().FindObjectsOfType<JellyLetter>().empty());
    const auto words = game.scene().FindObjectsOfType<LevelGoalText>();
    ASSERT_EQ(words.size(), 1u);
    EXPECT_EQ(words[0]->GoalWord(), u"HI");
    EXPECT_TRUE(words[0]->IsOpened(0) && words[0]->IsOpened(1));
    EXPECT_EQ(game.Text("Canvas/Screens/Win/Stars/Moves"), std::to_string(movesLeft));
    game.Click("Canvas/Screens/Win/Next");
    ASSERT_TRUE(game.Until([&] { return game.Shown("Canvas/Screens/Start"); }, 1.0f));
    const auto next = game.scene().FindObjectsOfType<LevelGoalText>();
    ASSERT_EQ(next.size(), 1u) << "the finished word makes way for the next";
    EXPECT_EQ(next[0]->GoalWord(), u"GO");
    EXPECT_EQ(game.Title(), "LEVEL 2");
    EXPECT_EQ(game.manager().CurrentLevel()->Settings()->goalWordText(), "GO");
    EXPECT_EQ(Stored("Level ID_1"), 1);
    EXPECT_EQ(Stored("Global Level ID_1"), 2);
}

TEST(DropPlay, RunningOutOfMovesLosesAndContinueReplaysTheSameLevel) {
    DropScene game(FreshDir("lose"));
    game.StartPlaying();
    // The level's own letters, but only two of them: dropped apart, they never merge.
    game.spawner().Init(u"GH", 2, game.manager().CurrentLevel()->GoalText());
    game.Frames(2);  // the letter that was in hand goes at the end of a frame
    game.DropAt(-3.0f);
    EXPECT_FALSE(game.Shown("Canvas/Screens/Lose"));
    game.DropAt(3.0f);
    ASSERT_TRUE(game.Until([&] { return game.Shown("Canvas/Screens/Lose"); }, 1.0f)) << "lost at the last release";
    EXPECT_EQ(game.Text("Spawner/Moves"), "0");
    EXPECT_EQ(game.Text("Canvas/Screens/Lose/Cheer"), "No letter open yet. Try again!")
        << "thrown letters open nothing";

    ASSERT_TRUE(game.Until([&] { return game.Shown("Canvas/Screens/Lose/Retry"); }, 3.5f));
    game.Click("Canvas/Screens/Lose/Retry");
    ASSERT_TRUE(game.Until([&] { return game.Shown("Canvas/Screens/Start"); }, 1.0f));
    EXPECT_EQ(game.Title(), "LEVEL 1");
    EXPECT_EQ(game.manager().CurrentLevel()->Settings()->goalWordText(), "HI");
    EXPECT_EQ(game.Text("Spawner/Moves"), std::to_string(game.manager().CurrentLevel()->Settings()->MoveCount()));
    EXPECT_EQ(Stored("Level ID_1"), -1) << "a loss stores nothing";
}

// The level list: the levels passed or won are played again from it, the current one is marked,
// the ones ahead stay shut, and a replay never moves the stored progress.
TEST(DropPlay, AFinishedLevelIsReplayedFromTheListAndTheProgressStaysPut) {
    DropScene game(FreshDir("replay"), {540, 960}, false, 3);
    game.Frames(2);
    const std::string current = game.manager().CurrentLevel()->Settings()->goalWordText();
    game.Click("Canvas/Screens/Start/Card/Levels");
    ASSERT_TRUE(game.Shown("Canvas/LevelList"));
    auto tile = [&](int n) {
        return game.Find("Canvas/LevelList/Grid/Tile0" + std::to_string(n)).GetComponent<LevelTile>();
    };
    EXPECT_EQ(tile(3)->state(), LevelTile::State::Finished);
    EXPECT_EQ(tile(4)->state(), LevelTile::State::Current);
    EXPECT_EQ(tile(5)->state(), LevelTile::State::Locked);
    game.Click("Canvas/LevelList/Grid/Tile05");
    EXPECT_TRUE(game.Shown("Canvas/LevelList")) << "a level not reached yet does not open";
    EXPECT_EQ(game.manager().CurrentLevel()->Settings()->goalWordText(), current);

    game.Click("Canvas/LevelList/Grid/Tile02");
    game.Frames(2);
    EXPECT_FALSE(game.Shown("Canvas/LevelList"));
    EXPECT_TRUE(game.Shown("Canvas/Screens/Start"));
    EXPECT_EQ(game.Title(), "LEVEL 2");
    EXPECT_EQ(game.manager().PlayedLevelID(), 1);
    // Won with every move left: three stars for the replayed level, and the win leads back to
    // where the progress stands, which never moved.
    game.Click("Canvas/Screens/Start/Card/Play");
    game.switcher().ShowWinScreen();
    EXPECT_EQ(Stored("Stars_1_1"), 3);
    ASSERT_TRUE(game.Until([&] { return game.Shown("Canvas/Screens/Win/Next"); }, 3.5f));
    game.Click("Canvas/Screens/Win/Next");
    game.Frames(2);
    EXPECT_EQ(game.Title(), "LEVEL 4");
    EXPECT_EQ(game.manager().CurrentLevel()->Settings()->goalWordText(), current);
    EXPECT_EQ(Stored("Level ID_1"), 3);
    EXPECT_EQ(Stored("Global Level ID_1"), 4);
    EXPECT_FALSE(game.manager().IsReplaying());
}

// A letter lying turned round shows its character again, facing the camera, in front of it; a
// letter that faces the camera, or one in the hand, does not.
TEST(DropPlay, ALetterTurnedAwayFromTheCameraShowsItsCharacterFacingIt) {
    struct Case {
        glm::vec3 face, toEye;
        bool away;
    };
    const float s = std::sin(glm::radians(10.0f)), c = std::cos(glm::radians(10.0f));
    for (const Case& k : {Case{{0, 0, 1}, {0, 0, 5}, false}, Case{{0, 0, 1}, {0, 0, -5}, true},
                          Case{{0, 0, 1}, {5, 0, 0}, false} /* edge-on: 90 degrees */,
                          Case{{0, 0, 1}, {c, 0, -s}, true} /* 100 degrees and a little */,
                          Case{{0, 0, 1}, {c, 0, s}, false}, Case{{0, 0, 0}, {0, 0, -1}, false}})
        EXPECT_EQ(FacingLabel::TurnedAway(k.face, k.toEye, 99.0f), k.away) << k.toEye.x << "," << k.toEye.z;

    DropScene game(FreshDir("facing"));
    game.StartPlaying();
    JellyLetter* held = game.LetterInHand();
    ASSERT_NE(held, nullptr);
    auto* heldLabel = held->GetComponent<FacingLabel>();
    ASSERT_NE(heldLabel, nullptr) << "every letter template has one";
    held->transform().SetRotation(glm::quat(1, 0, 0, 0));  // its face away from the camera
    heldLabel->LateUpdate();
    EXPECT_FALSE(heldLabel->IsShown()) << "not while it is held";

    game.DropAt(0.0f);
    game.Seconds(1.0f);
    JellyLetter* lying = game.LyingLetter(kG);
    ASSERT_NE(lying, nullptr);
    auto* label = lying->GetComponent<FacingLabel>();
    const glm::vec3 eye = game.scene().FindObjectOfType<render::Camera>()->transform().position();
    const glm::vec3 at = lying->transform().position();
    lying->transform().SetRotation(glm::angleAxis(glm::radians(180.0f), glm::vec3(0, 1, 0)));
    label->LateUpdate();
    EXPECT_FALSE(label->IsShown()) << "face on, the glyph reads as it is";
    lying->transform().SetRotation(glm::quat(1, 0, 0, 0));
    label->LateUpdate();
    ASSERT_TRUE(label->IsShown());
    const auto* text = lying->gameObject().GetComponentInChildren<render::TextMesh>(true);
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->text(), "G");
    EXPECT_LT(glm::distance(text->transform().position(), eye), glm::distance(at, eye)) << "in front of the letter";

    // A letter placed in a level is given its grade after its label was made.
    lying->Init(false, kH, nullptr, nullptr, false, 0.0f, false);
    label->LateUpdate();
    EXPECT_EQ(text->text(), "H") << "the label follows the letter's grade";
}

// A hint on screen gives way to the pause panel and comes back with play.
TEST(DropPlay, AHintHidesWhileTheGameIsPaused) {
    DropScene game(FreshDir("hint-pause"));
    game.StartPlaying();
    ASSERT_TRUE(game.Until([&] { return game.Shown("Shell/Hints/Hint1"); }, 2.0f)) << "the first level's hint";
    const GameObject& hint = game.Find("Shell/Hints/Hint1/Card");
    game.Seconds(1.2f);  // past its fade-in
    EXPECT_GT(ui::CanvasGroup::Resolve(hint).alpha, 0.9f);
    game.Click("Canvas/Screens/Game/Pause");
    game.Frames(1);
    ASSERT_TRUE(game.Shown("Canvas/Pause"));
    EXPECT_EQ(ui::CanvasGroup::Resolve(hint).alpha, 0.0f);
    game.Click("Canvas/Pause/Resume");
    game.Frames(1);
    EXPECT_GT(ui::CanvasGroup::Resolve(hint).alpha, 0.9f);
}

// The rate-us panel: after the win of the sixth level only, and only with a store to rate in;
// "later" puts it off to the next win, a rating ends it.
TEST(DropPlay, RateUsIsOfferedAfterTheSixthWinOnlyWhereThereIsAStore) {
    struct StoreFor {
        explicit StoreFor(bool exists) { RateUs::SetStoreForTesting(exists); }
        ~StoreFor() { RateUs::SetStoreForTesting(std::nullopt); }
    };
    DropScene game(FreshDir("rate-us"));
    auto winAs = [&](int number) {
        game.StartPlaying();
        storage::Prefs::Instance().SetInt("Global Level ID", number);
        game.switcher().ShowWinScreen();
        game.Seconds(1.2f);
        return game.Shown("Shell/RateUs/Panel");
    };
    auto next = [&] {
        ASSERT_TRUE(game.Until([&] { return game.Shown("Canvas/Screens/Win/Next"); }, 3.5f));
        game.Click("Canvas/Screens/Win/Next");
        EXPECT_FALSE(game.Shown("Shell/RateUs/Panel")) << "gone with the win screen";
    };
    EXPECT_FALSE(RateUs::StoreExists()) << "the desktop has no store";
    EXPECT_FALSE(winAs(6)) << "no store, no panel";
    next();
    {
        StoreFor store(true);
        EXPECT_FALSE(winAs(5)) << "not after another level";
        next();
        EXPECT_TRUE(winAs(6));
        game.Click("Shell/RateUs/Panel/Later");
        EXPECT_FALSE(game.Shown("Shell/RateUs/Panel"));
        EXPECT_EQ(Stored(RateUs::kDoneKey), -1);
        next();
        EXPECT_TRUE(winAs(7)) << "put off to the next win";
        game.Click("Shell/RateUs/Panel/Rate");
        EXPECT_EQ(Stored(RateUs::kDoneKey), 1);
        next();
        EXPECT_FALSE(winAs(6)) << "rated: never again";
    }
}

// The lose screen's offer: three more moves for coins go on with the level as it was; without
// the coins nothing changes but the offer's words.
TEST(DropPlay, MoreMovesAfterALossGoOnWithTheSameLevel) {
    DropScene game(FreshDir("more"));
    game.StartPlaying();
    auto* wallet = game.scene().FindObjectOfType<Wallet>();
    ASSERT_NE(wallet, nullptr);
    Level* level = game.manager().CurrentLevel();
    auto loseWithTwoApart = [&] {
        game.spawner().Init(u"GH", 2, level->GoalText());
        game.Frames(2);
        game.DropAt(-3.0f);
        game.DropAt(3.0f);
        ASSERT_TRUE(game.Until([&] { return game.Shown("Canvas/Screens/Lose"); }, 1.0f));
    };
    loseWithTwoApart();
    ASSERT_TRUE(game.Shown("Canvas/Screens/Lose/More")) << "offered at once";
    game.Click("Canvas/Screens/Lose/More");
    EXPECT_TRUE(game.Shown("Canvas/Screens/Lose")) << "no coins, no moves";
    EXPECT_EQ(game.Text("Canvas/Screens/Lose/More/Label"), "NEED 100 COINS");

    wallet->AddCoins(130);
    game.Seconds(3.0f);
    EXPECT_EQ(game.manager().CurrentLevel(), level) << "the lost level waits for the player's choice";
    game.Click("Canvas/Screens/Lose/More");
    EXPECT_TRUE(game.Shown("Canvas/Screens/Game"));
    EXPECT_EQ(game.Text("Spawner/Moves"), "3");
    EXPECT_EQ(wallet->coinCount(), 30);
    EXPECT_EQ(Stored("CoinsCount"), 30) << "the spend is stored at once";
    ASSERT_TRUE(game.Until([&] { return game.LetterInHand() != nullptr; }, 1.0f));
    EXPECT_EQ(game.LetterInHand()->ID(), Alphabet::GradeByKey(u'G')) << "the sequence goes on";
    // The three moves thrown apart lose again, and the same level is there to retry.
    for (float x : {-2.5f, 0.0f, 2.5f}) game.DropAt(x);
    ASSERT_TRUE(game.Until([&] { return game.Shown("Canvas/Screens/Lose"); }, 2.0f));
    EXPECT_EQ(game.manager().CurrentLevel(), level);
}

TEST(DropPlay, PauseHoldsAFallingLetterInMidAir) {
    DropScene game(FreshDir("pause"));
    game.StartPlaying();
    Ref<JellyLetter> letter = game.LetterInHand();
    game.Drop(0.0f);
    game.Frames(6);
    game.Click("Canvas/Screens/Game/Pause");
    EXPECT_TRUE(game.Shown("Canvas/Pause"));
    EXPECT_EQ(Time::timeScale(), 0.0f);
    const glm::vec3 held = letter->transform().position();
    EXPECT_GT(held.y, 3.0f) << "still high up";
    game.Seconds(1.5f);
    EXPECT_EQ(letter->transform().position(), held);

    game.Click("Canvas/Pause/Resume");
    EXPECT_FALSE(game.Shown("Canvas/Pause"));
    game.Seconds(0.3f);
    EXPECT_LT(letter->transform().position().y, held.y - 0.3f) << "falls again";
}

// Forty letters that cannot merge, laid in rows across the arena: the pile falls asleep as a whole
// (a particle or two wedged deep in such a pile may jiggle on for good), so the frame stops paying
// for it.
TEST(DropPlay, AFullArenaFallsAsleep) {
    DropScene game(FreshDir("full"));
    game.switcher().ShowGameScreen();
    game.Frames(1);
    std::vector<Ref<JellyLetter>> placed;
    for (int i = 0; i < 40; ++i) {
        // Every grade once (the letters, then the digits), then the last ones of each, which go no higher.
        const int grade = i < 24 ? i : i < 33 ? 100 + (i - 24) : i % 2 ? 25 : 109;
        const glm::vec3 at{-2.5f + static_cast<float>(i % 6) + (i / 6 % 2 ? 0.2f : -0.2f),
                           0.7f + 1.1f * static_cast<float>(i / 6), 0.0f};
        placed.emplace_back(game.spawner().SpawnJellyLetter(grade, at, glm::quat(1, 0, 0, 0), false));
    }
    game.Seconds(12.0f);
    int awake = 0;
    for (const Ref<JellyLetter>& ref : placed) {
        const JellyLetter* letter = ref.Get();
        ASSERT_NE(letter, nullptr);
        const auto* actor = letter->GetComponent<softbody::SoftBodyActor>();
        ASSERT_TRUE(actor && actor->solver());
        awake += actor->solver()->solver().Asleep(actor->actorId()) ? 0 : 1;
    }
    EXPECT_EQ(awake, 0);
}

TEST(DropPlay, APressWithNoLetterInHandDoesNothing) {
    DropScene game(FreshDir("gate"));
    game.StartPlaying();
    game.Drop(0.0f);  // the next letter comes a second later
    ASSERT_EQ(game.mover().CurrentLetter(), nullptr);
    const int moves = game.spawner().MoveCount();
    game.pointer().Press(game.PressPoint());
    game.pointer().MoveTo(game.PressPoint() + glm::vec2(200.0f, 0.0f), 6);
    game.Frames(8);
    EXPECT_FALSE(game.mover().IsButtonDown());
    // The letter arrives while the pointer is still down: the press was never taken.
    JellyLetter* next = game.LetterInHand();
    ASSERT_NE(next, nullptr);
    game.pointer().MoveTo(game.PressPoint() + glm::vec2(-100.0f, 0.0f), 4);
    game.pointer().Release();
    game.Frames(8);
    EXPECT_EQ(next->transform().position().x, 0.0f) << "not dragged";
    EXPECT_EQ(game.mover().CurrentLetter(), next) << "not dropped";
    EXPECT_EQ(game.spawner().MoveCount(), moves);
}

TEST(DropPlay, TheDragFollowsThePointerBetweenTheLimitsAndTheAimLineReachesTheFloor) {
    DropScene game(FreshDir("limits"));
    game.StartPlaying();
    JellyLetter* letter = game.LetterInHand();
    const SpawnPoint& points = *game.spawner().gameObject().GetComponentInChildren<SpawnPoint>();
    const float left = points.LeftMoveLimit()->position().x, right = points.RightMoveLimit()->position().x;
    const glm::vec3 start = letter->transform().position();
    const auto* line = game.Find("Spawner").GetComponent<render::LineRenderer>();
    EXPECT_FALSE(line->enabled());

    const glm::vec2 p = game.PressPoint() - glm::vec2(200.0f, 0.0f);
    game.pointer().Press(p);
    game.pointer().MoveTo(p + glm::vec2(150.0f, 0.0f), 5);
    game.Frames(7);
    EXPECT_NEAR(letter->transform().position().x, start.x + 2.0f, 1e-4f) << "150 pixels move it 2 m";
    EXPECT_TRUE(line->enabled());
    ASSERT_EQ(line->positionCount(), 2);
    EXPECT_NEAR(line->GetPosition(0).x, start.x + 2.0f, 1e-4f);
    EXPECT_NEAR(line->GetPosition(0).y, start.y - letter->transform().localScale().y, 1e-4f)
        << "from the letter's bottom";
    EXPECT_NEAR(line->GetPosition(1).y, 0.0f, 0.05f) << "down to the arena's floor";

    struct Case {
        float dx;
        float expected;
    } cases[] = {{+900.0f, right}, {-1800.0f, left}, {+75.0f, left + 1.0f}};
    for (const Case& c : cases) {
        const glm::vec2 from = game.pointer().position();
        game.pointer().MoveTo(from + glm::vec2(c.dx, 0.0f), 6);
        game.Frames(8);
        EXPECT_FLOAT_EQ(letter->transform().position().x, c.expected) << "dx " << c.dx;
        EXPECT_EQ(letter->transform().position().y, start.y);
        EXPECT_EQ(letter->transform().position().z, start.z);
    }
    game.pointer().Release();
    game.Frames(2);
    EXPECT_FALSE(line->enabled());
    EXPECT_EQ(line->positionCount(), 0);
}

// Every screen a player may have sees the arena, the goal row and the labels whole, and no
// interface piece lies over the goal row.
TEST(DropPlay, TheWholeStageIsInViewOnPhonesAndMonitors) {
    DropScene game(FreshDir("view"), {540, 960}, false, 23);  // the longest word
    game.Frames(2);
    ASSERT_EQ(game.manager().CurrentLevel()->GoalText()->CellCount(), 9u);
    const auto* camera = game.Find("Camera").GetComponent<render::Camera>();
    const LevelGoalText& goal = *game.manager().CurrentLevel()->GoalText();
    // The arena's box, from its blocks' placements.
    glm::vec3 low(1e9f), high(-1e9f);
    for (Transform* block : game.Find("Arena").transform().children()) {
        low = glm::min(low, block->position() - block->lossyScale() * 0.5f);
        high = glm::max(high, block->position() + block->lossyScale() * 0.5f);
    }
    for (glm::ivec2 size :
         {glm::ivec2(540, 960), glm::ivec2(1920, 1080), glm::ivec2(1080, 2400), glm::ivec2(768, 1024)}) {
        input::Screen::Get().SetSize(size.x, size.y);
        game.Frames(1);
        const glm::vec2 screen(size);
        auto inside = [&](glm::vec2 p) { return p.x >= 0 && p.y >= 0 && p.x <= screen.x && p.y <= screen.y; };
        auto pixel = [&](const glm::vec3& world) { return glm::vec2(camera->WorldToScreenPoint(world, screen)); };
        auto rectOf = [&](const char* path) { return game.Find(path).GetComponent<ui::RectTransform>()->screenRect(); };
        const std::string at = std::to_string(size.x) + "x" + std::to_string(size.y);
        for (int i = 0; i < 8; ++i) {
            const glm::vec3 corner{i & 1 ? high.x : low.x, i & 2 ? high.y : low.y, i & 4 ? high.z : low.z};
            EXPECT_TRUE(inside(pixel(corner))) << at << ": arena corner " << i;
        }
        for (const char* label : {"Spawner/Moves", "Spawner/Moves/Caption", "Next Caption"})
            EXPECT_TRUE(inside(pixel(game.Find(label).transform().position()))) << at << ": " << label;
        for (const char* ui : {"Canvas/Title", "Canvas/Alphabet/Row1/A", "Canvas/Alphabet/Row2/Z"})
            EXPECT_TRUE(inside(rectOf(ui).min) && inside(rectOf(ui).max)) << at << ": " << ui;
        for (std::size_t i = 0; i < goal.CellCount(); ++i) {
            const glm::vec3 c = goal.Cell(i)->transform().position();
            const ui::Rect cell{pixel(c - glm::vec3(0.65f, 0.7f, 0)), pixel(c + glm::vec3(0.65f, 0.7f, 0))};
            EXPECT_TRUE(inside(cell.min) && inside(cell.max)) << at << ": goal cell " << i;
            std::vector<const char*> above{"Canvas/Title"};
            if (game.scene().Find("Shell/Safe/Wallet")) above.push_back("Shell/Safe/Wallet");
            for (const char* ui : above) {
                const ui::Rect r = rectOf(ui);
                const bool overlap =
                    r.min.x < cell.max.x && cell.min.x < r.max.x && r.min.y < cell.max.y && cell.min.y < r.max.y;
                EXPECT_FALSE(overlap) << at << ": " << ui << " over goal cell " << i << " (" << r.min.x << ","
                                      << r.min.y << " " << r.max.x << "," << r.max.y << " vs " << cell.min.x << ","
                                      << cell.min.y << " " << cell.max.x << "," << cell.max.y << ")";
            }
        }
        // The strip of letters lies below the arena's base.
        EXPECT_LT(rectOf("Canvas/Alphabet").max.y, pixel({0, low.y, 0}).y) << at;
    }
}

// The bot goes down the player's road from the menu: the drag-and-drop card, play, one level.
TEST(DropPlay, TheBotPicksTheMechanicOnTheMenuAndWinsTheFirstLevel) {
    DropScene game(FreshDir("bot-menu"));
    game.engine().scenes().LoadScene(0);
    game.Frames(2);
    ASSERT_EQ(game.scene().FindObjectOfType<LetterSpawner>(), nullptr) << "the menu is up";
    std::ostringstream lines;
    Autoplay& bot =
        Autoplay::Install(game.engine(), {.firstLevel = 1, .lastLevel = 1, .out = &lines, .quitWhenDone = false});
    ASSERT_TRUE(game.Until([&] { return bot.done(); }, 60.0f)) << lines.str();
    EXPECT_EQ(game.scene().path().find("drop.json") != std::string::npos, true);
    ASSERT_EQ(bot.results().size(), 1u);
    EXPECT_TRUE(bot.results()[0].won) << lines.str();
    EXPECT_NE(lines.str().find("level 1 HI: won after"), std::string::npos) << lines.str();
    EXPECT_NE(lines.str().find("won 1 of 1"), std::string::npos) << lines.str();
}

}  // namespace
}  // namespace jw::game::test
