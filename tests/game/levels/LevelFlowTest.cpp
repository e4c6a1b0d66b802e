// The road of a level in a real scene, headless: start screen, play, result, removal after 2.5 s,
// continue after 3 s, the next level or the same one again, pause, and saved progress.

#include <filesystem>

#include <gtest/gtest.h>

#include "FlowScene.h"
#include "LogLines.h"

#include "engine/core/Paths.h"
#include "engine/core/Time.h"
#include "engine/haptics/Haptics.h"
#include "engine/haptics/RecordingHapticBackend.h"
#include "engine/storage/Prefs.h"
#include "engine/tween/Tween.h"
#include "game/feedback/AudioManager.h"
#include "game/feedback/CameraShake.h"
#include "game/levels/Level.h"
#include "game/puzzle/AlphabetPanel.h"
#include "game/puzzle/JellyLetter.h"
#include "game/puzzle/TextLabel.h"
#include "game/puzzle/UILetter.h"

namespace jw::game::test {
namespace {

// Plays whole levels in a headless scene by clicking buttons, letting time run and offering
// letters, then checks screens, goal cells, saved progress and reported events. Play starts a
// level; a complete word or the last move brings up the result, which starts a removal timer and a
// continue timer, and the button then leads to the next level or the same one. Progress lives in
// Prefs under a folder of the test's own. FlowScene picks its level while it is being built, so
// options, stored values and log capture have to be ready first.
class LevelFlowTest : public ::testing::Test {
protected:
    LevelFlowTest() {
        // Asked once, in the first test, so the tests' folders stay side by side even if DataDir
        // changes later.
        static const std::filesystem::path base = Paths::DataDir();
        dir = base / ("flow-" + std::to_string(++counter));
        // The counter starts again with each run of the program, so the folder may still hold
        // progress from an earlier one.
        std::filesystem::remove_all(dir);
    }

    static FlowOptions TwoLevels() {
        FlowOptions o;
        // A level is given as name, goal word, moves and spawn sequence, and the goal comes back
        // in capitals: "ab" is read as AB.
        o.levels = {{"first", "ab", 3, "A"}, {"second", "c", 4, "AB"}};
        return o;
    }

    std::filesystem::path dir;
    static inline int counter = 0;
};

TEST_F(LevelFlowTest, AWonLevelShowsTheWinScreenThenGoesAndTheNextOneComes) {
    FlowScene flow(dir, TwoLevels());
    EXPECT_EQ(flow.Title(), "LEVEL 1");
    EXPECT_TRUE(flow.Active("Canvas/Start"));
    EXPECT_FALSE(flow.mover().IsActive());

    flow.Click("Canvas/Start/Play");
    EXPECT_TRUE(flow.Active("Canvas/Game"));
    EXPECT_TRUE(flow.mover().IsActive());
    flow.Run(0.5f);  // the first letter reaches the aiming point
    ASSERT_NE(flow.mover().CurrentLetter(), nullptr);

    // The reference turns false when the level is destroyed, so taking it before the win lets the
    // test see the moment of removal.
    Ref<Level> finished = flow.manager().CurrentLevel();
    flow.OfferWholeWord();
    EXPECT_TRUE(flow.Active("Canvas/Win"));
    EXPECT_FALSE(flow.Active("Canvas/Title"));
    EXPECT_FALSE(flow.mover().IsActive());
    // One copy flies to each cell, and the word AB has two.
    EXPECT_EQ(flow.goal().FlightsInAir(), 2u);
    // The win's feedback: one of the three jingles, the "Success" vibration, the strong shake.
    int jingles = 0;
    for (const Sound& s : AudioManager::instance->sounds)
        if (s.name.rfind("win_", 0) == 0 && s.source->isPlaying()) ++jingles;
    EXPECT_EQ(jingles, 1);
    // The reference form of the cast throws if another backend is installed, so the test cannot go
    // on without a record.
    auto& haptic = dynamic_cast<haptics::RecordingHapticBackend&>(flow.engine().Service<haptics::Haptics>().backend());
    ASSERT_FALSE(haptic.played.empty());
    EXPECT_EQ(haptic.played.back().pattern, haptics::HapticPresetPattern(haptics::HapticPreset::Success));
    EXPECT_EQ(flow.Find("Camera").GetComponent<CameraShake>()->shakePower, 5.0f);
    flow.Run(1.05f);
    EXPECT_EQ(flow.goal().FlightsInAir(), 0u) << "both copies landed";
    // A cell counts as shown while its letter is still to be found; opening it hides it.
    EXPECT_FALSE(flow.goal().Cell(0)->IsShown());

    flow.Run(1.4f);  // 2.45 s after the win
    EXPECT_TRUE(finished);
    // 1.05 + 1.4 + 0.1 = 2.55 s after the win, and the 0.5 s further down bring it to 3.05 s, so
    // the checks lie on both sides of 2.5 s and of 3 s.
    flow.Run(0.1f);
    EXPECT_FALSE(finished) << "removed 2.5 s after the result";
    // The letter may have left the list or be a dead reference in it; either way it went with the
    // level.
    EXPECT_TRUE(flow.spawner().SpawnedLetter().empty() || !flow.spawner().SpawnedLetter().front());
    EXPECT_FALSE(flow.Active("Canvas/Win/Next"));
    flow.Run(0.5f);
    EXPECT_TRUE(flow.Active("Canvas/Win/Next")) << "continue at 3 s";

    flow.Click("Canvas/Win/Next");
    EXPECT_EQ(flow.Title(), "LEVEL 2");
    EXPECT_TRUE(flow.Active("Canvas/Start"));
    EXPECT_FALSE(flow.Active("Canvas/Win/Next"));
    EXPECT_EQ(flow.goal().GoalWord(), u"C");
    // The first key holds the slot, counted from 0, and the second the number in the title, which
    // keeps growing when the slots wrap.
    EXPECT_EQ(storage::Prefs::Instance().GetInt("Level ID_1", -1), 1);
    EXPECT_EQ(storage::Prefs::Instance().GetInt("Global Level ID_1", -1), 2);
    // Level 2 is still on its start screen, and level_start is reported only once Play is clicked.
    EXPECT_EQ(flow.Events(), (std::vector<std::string>{"level_start", "level_finish:win"}));
}

TEST_F(LevelFlowTest, ALostLevelIsPlayedAgainWithNothingSaved) {
    FlowScene flow(dir, TwoLevels());
    flow.Click("Canvas/Start/Play");
    for (int move = 0; move < 3; ++move) {
        // Each release needs a letter at the aiming point, so the run gives the next one time to
        // arrive.
        flow.Run(1.5f);
        flow.Release();
    }
    EXPECT_TRUE(flow.Active("Canvas/Lose"));
    EXPECT_EQ(flow.spawner().MoveCount(), 0);
    flow.Run(3.05f);
    flow.Click("Canvas/Lose/Retry");
    EXPECT_EQ(flow.Title(), "LEVEL 1");
    EXPECT_EQ(flow.goal().GoalWord(), u"AB");
    EXPECT_EQ(flow.spawner().MoveCount(), 3);
    EXPECT_FALSE(storage::Prefs::Instance().HasKey("Level ID_1"));
    EXPECT_EQ(flow.Events(), (std::vector<std::string>{"level_start", "level_finish:lose"}));
}

TEST_F(LevelFlowTest, LettersStillInPlayTurnALossIntoAWin) {
    FlowScene flow(dir, TwoLevels());
    flow.Click("Canvas/Start/Play");
    for (int move = 0; move < 3; ++move) {
        flow.Run(1.5f);
        flow.Release();
    }
    ASSERT_TRUE(flow.Active("Canvas/Lose"));
    // Still 1.5 s short of the removal that the loss has scheduled.
    flow.Run(1.0f);
    flow.OfferWholeWord();  // a merge completes the word before the level goes
    EXPECT_TRUE(flow.Active("Canvas/Win"));
    EXPECT_FALSE(flow.Active("Canvas/Lose"));
    flow.Run(3.05f);
    EXPECT_TRUE(flow.Active("Canvas/Win/Next"));
    // The loss's continue timer came due 2 s after the win and must not bring its button back.
    // activeSelf asks the button itself, since the hidden screen above it would mask the answer.
    EXPECT_FALSE(flow.Find("Canvas/Lose/Retry").activeSelf());
    EXPECT_EQ(flow.Events(), (std::vector<std::string>{"level_start", "level_finish:lose", "level_finish:win"}));
}

TEST_F(LevelFlowTest, ALateCleanUpTimerNeverRemovesTheNextLevel) {
    FlowScene flow(dir, TwoLevels());
    flow.Click("Canvas/Start/Play");
    flow.Run(0.5f);
    flow.OfferWholeWord();
    flow.Run(2.0f);
    // The second removal is due at 2.0 + 2.5 = 4.5 s. Next is clicked at 3.05 s and the last run
    // ends at 5.05 s, so that timer comes due while level 2 is in place.
    flow.Offer(u'A');  // the complete word is offered another letter: a second win and a second timer
    flow.Run(1.05f);
    flow.Click("Canvas/Win/Next");
    Ref<Level> next = flow.manager().CurrentLevel();
    flow.Run(2.0f);  // past the second timer
    EXPECT_TRUE(next);
    EXPECT_EQ(flow.manager().CurrentLevel(), next.Get());
    EXPECT_TRUE(flow.Active("Canvas/Start"));
}

TEST_F(LevelFlowTest, PauseFreezesFlightsBringsAndRemoval) {
    FlowScene flow(dir, TwoLevels());
    flow.Click("Canvas/Start/Play");
    flow.Run(0.5f);
    flow.Release();
    // PauseGame is a toggle, so each pair of calls below pauses and resumes.
    flow.switcher().PauseGame();
    EXPECT_EQ(Time::timeScale(), 0.0f);
    const int tweens = tween::ActiveCount();
    flow.Run(5.0f);
    EXPECT_EQ(flow.mover().CurrentLetter(), nullptr) << "the next letter is not brought while paused";
    EXPECT_EQ(tween::ActiveCount(), tweens);
    flow.switcher().PauseGame();
    flow.Run(1.2f);
    EXPECT_NE(flow.mover().CurrentLetter(), nullptr);

    Ref<Level> level = flow.manager().CurrentLevel();
    flow.OfferWholeWord();
    flow.switcher().PauseGame();
    flow.Run(10.0f);
    EXPECT_TRUE(level) << "the clean-up timer holds";
    EXPECT_EQ(flow.goal().FlightsInAir(), 2u) << "the copies hold in the air";
    EXPECT_FALSE(flow.Find("Canvas/Win/Next").activeSelf());
    flow.switcher().PauseGame();
    // The pause came right after the win, so removal and continue still have their full wait
    // ahead, and 3.05 s covers both.
    flow.Run(3.05f);
    EXPECT_FALSE(level);
    EXPECT_TRUE(flow.Active("Canvas/Win/Next"));

    // Next level's start screen always leaves the pause.
    flow.switcher().PauseGame();
    flow.manager().NextLevel();
    EXPECT_FALSE(flow.switcher().IsPaused());
    EXPECT_EQ(Time::timeScale(), 1.0f);
}

TEST_F(LevelFlowTest, ProgressSurvivesARestartOfTheApp) {
    {
        // The block ends this scene before the second one opens the same folder, as closing and
        // starting the app would.
        FlowScene flow(dir, TwoLevels());
        flow.Click("Canvas/Start/Play");
        flow.Run(0.5f);
        flow.OfferWholeWord();
        flow.Run(3.05f);
        flow.Click("Canvas/Win/Next");
        flow.Click("Canvas/Start/Play");
        flow.Run(0.5f);
        flow.OfferWholeWord();
        flow.Run(3.05f);
        flow.Click("Canvas/Win/Next");  // index wraps to 0, the number keeps growing
    }
    FlowScene again(dir, TwoLevels());
    EXPECT_EQ(again.Title(), "LEVEL 3");
    EXPECT_EQ(again.manager().CurrentLevelID(), 0);
    EXPECT_EQ(again.goal().GoalWord(), u"AB");
    // The phrase moved one word per win and is kept per mechanic.
    EXPECT_EQ(storage::Prefs::Instance().GetInt("Mechanics_Phrase_1", -1), 2);
    EXPECT_EQ(storage::Prefs::Instance().GetInt("Phrase_ID", -1), 0);
}

TEST_F(LevelFlowTest, EachMechanicKeepsItsOwnProgress) {
    storage::Prefs::SetInstance(std::make_unique<storage::Prefs>(dir));
    // These keys end in 1, and the sling mechanic reads others: with them it would open on C as
    // LEVEL 9, not on AB as LEVEL 1.
    storage::Prefs::Instance().SetInt("Level ID_1", 1);
    storage::Prefs::Instance().SetInt("Global Level ID_1", 9);
    FlowOptions o = TwoLevels();
    o.mechanics = Mechanic::Sling;
    FlowScene flow(dir, o);
    EXPECT_EQ(flow.manager().CurrentMechanicsID(), Mechanic::Sling);
    EXPECT_EQ(flow.Title(), "LEVEL 1");
    EXPECT_EQ(flow.goal().GoalWord(), u"AB");
}

TEST_F(LevelFlowTest, AStoredIndexBeyondAShorterListStillStartsALevel) {
    storage::Prefs::SetInstance(std::make_unique<storage::Prefs>(dir));
    // Slot 7 is not wrapped, as 7 % 2 would give slot 1 and C. Play falls back to the first
    // playable slot, while the title keeps the stored number.
    storage::Prefs::Instance().SetInt("Level ID_1", 7);
    storage::Prefs::Instance().SetInt("Global Level ID_1", 8);
    FlowScene flow(dir, TwoLevels());
    ASSERT_NE(flow.manager().CurrentLevel(), nullptr);
    EXPECT_EQ(flow.goal().GoalWord(), u"AB");
    EXPECT_EQ(flow.Title(), "LEVEL 8");
    EXPECT_TRUE(flow.Active("Canvas/Start"));
}

TEST_F(LevelFlowTest, ABadLevelIsRefusedWithItsFileAndFieldAndTheOthersPlay) {
    FlowOptions o;
    // Four entries break one rule each: a sign in the word, no spawn letter, fewer than 2 moves,
    // and a word with nothing to open. Only the last can be played.
    o.levels = {{"lower", "a-b", 5, "A"},
                {"empty", "ab", 5, ""},
                {"short", "ab", 1, "A"},
                {"blank", " . ", 5, "A"},
                {"good", "abc", 5, "A"}};
    LogLines log;
    FlowScene flow(dir, o);
    EXPECT_EQ(flow.manager().PlayableLevelCount(), 1u);
    EXPECT_EQ(flow.manager().LevelCount(), 5u) << "the refused keep their slots";
    // The slot in the full list of five; counted among the playable levels it would be 0.
    EXPECT_EQ(flow.manager().CurrentLevelID(), 4);
    EXPECT_EQ(
        log.Containing("error", "levels/flow/lower.json: object 'lower', component 'LevelSettings', field '_goalWord'"),
        1)
        << "one error for the '-'";
    EXPECT_EQ(log.Containing("error",
                             "levels/flow/blank.json: object 'blank', component 'LevelSettings', field '_goalWord': "
                             "expected at least one letter"),
              1)
        << "nothing left to open: the first merge would win it";
    EXPECT_EQ(log.Containing(
                  "error", "levels/flow/empty.json: object 'empty', component 'LevelSettings', field '_spawnSequence'"),
              1);
    EXPECT_EQ(log.Containing("error",
                             "levels/flow/short.json: object 'short', component 'LevelSettings', field '_moveCount'"),
              1);
    EXPECT_EQ(log.Containing("error", "good.json"), 0);
    EXPECT_EQ(flow.goal().GoalWord(), u"ABC");
}

// Progress names a slot of the list: a level refused today (a bad file, a letter without its
// template) must not shift every saved index after it onto another level.
TEST_F(LevelFlowTest, ARefusedLevelKeepsItsSlotAndIsPassedOverInPlay) {
    FlowOptions o;
    // The goal words all differ, so the word alone tells which slot is being played.
    o.levels = {{"one", "ab", 5, "A"}, {"bad", "a-b", 5, "A"}, {"three", "abc", 5, "A"}, {"four", "cab", 5, "A"}};
    struct Case {
        int stored;
        std::u16string played;
        int index;
    };
    // Stored 1 points at the refused slot and moves on to 2; the other stored values are used as
    // they are.
    for (const Case& c : {Case{2, u"ABC", 2}, Case{3, u"CAB", 3}, Case{1, u"ABC", 2}, Case{0, u"AB", 0}}) {
        SCOPED_TRACE(c.stored);
        // Puts a new store in place and sets the index again, so a case does not depend on what
        // the one before saved in the same folder.
        storage::Prefs::SetInstance(std::make_unique<storage::Prefs>(dir));
        storage::Prefs::Instance().SetInt("Level ID_1", c.stored);
        FlowScene flow(dir, o);
        EXPECT_EQ(flow.goal().GoalWord(), c.played);
        EXPECT_EQ(flow.manager().CurrentLevelID(), c.index);
    }
    // A win on the slot before the refused one goes on to the one after it, and saves that slot.
    storage::Prefs::SetInstance(std::make_unique<storage::Prefs>(dir));
    storage::Prefs::Instance().SetInt("Level ID_1", 0);
    FlowScene flow(dir, o);
    flow.Click("Canvas/Start/Play");
    flow.Run(0.5f);
    flow.OfferWholeWord();
    flow.Run(3.05f);
    flow.Click("Canvas/Win/Next");
    EXPECT_EQ(flow.goal().GoalWord(), u"ABC");
    EXPECT_EQ(storage::Prefs::Instance().GetInt("Level ID_1", -1), 2);
}

TEST_F(LevelFlowTest, ARefusedLevelPlacedInTheSceneIsNotPlayedTheListIs) {
    FlowOptions o = TwoLevels();
    o.testingLevel = LevelSpec{"Trial", "z-z", 4, "A"};
    LogLines log;
    FlowScene flow(dir, o);
    EXPECT_GE(log.Containing("error", "object 'Trial', component 'LevelSettings', field '_goalWord'"), 1);
    EXPECT_FALSE(flow.Find("Trial").activeSelf());
    EXPECT_EQ(flow.goal().GoalWord(), u"AB") << "the list's first level";
    EXPECT_TRUE(flow.Active("Canvas/Start"));
}

TEST_F(LevelFlowTest, AGoalLetterWithoutATemplateIsRefusedToo) {
    FlowOptions o;
    o.levels = {{"quiz", "quiz", 5, "A"}, {"cab", "cab", 5, "A"}};
    // "quiz" is a well-formed word, so only the template the spawner lacks can refuse it.
    o.withoutTemplates = "Q";
    LogLines log;
    FlowScene flow(dir, o);
    EXPECT_EQ(log.Containing("error",
                             "quiz.json: object 'quiz', component 'LevelSettings', field '_goalWord': the spawner has "
                             "no letter template for 'Q'"),
              1);
    EXPECT_EQ(flow.goal().GoalWord(), u"CAB");
}

TEST_F(LevelFlowTest, LettersPlacedInTheLevelOpenTheirCellsAtOnceAfterTheAdoptionDelay) {
    FlowOptions o;
    // The last value places a B in the level itself. In BAB it opens cells 0 and 2 and leaves the
    // A in cell 1.
    o.levels = {{"placed", "bab", 5, "A", "B"}};
    FlowScene flow(dir, o);
    // 0.3 s is still inside the 0.4 s delay, so the placed letter has not been taken over yet.
    flow.Run(0.3f);
    EXPECT_TRUE(flow.goal().Cell(0)->IsShown());
    Ref<JellyLetter> placed = flow.manager().CurrentLevel()->gameObject().GetComponentInChildren<JellyLetter>();
    ASSERT_TRUE(placed);
    auto adopted = [&] {
        for (const Ref<JellyLetter>& l : flow.spawner().SpawnedLetter())
            if (l.Get() == placed.Get()) return true;
        return false;
    };
    EXPECT_FALSE(adopted());
    flow.Run(0.12f);  // 0.4 s after Init
    EXPECT_TRUE(adopted()) << "the placed letter is the spawner's now";
    EXPECT_FALSE(flow.goal().Cell(0)->IsShown()) << "both B cells open at once, without a flight";
    EXPECT_FALSE(flow.goal().Cell(2)->IsShown());
    EXPECT_TRUE(flow.goal().Cell(1)->IsShown());
    EXPECT_EQ(flow.goal().FlightsInAir(), 0u);
    EXPECT_TRUE(flow.Active("Canvas/Start")) << "the word is not complete";
}

TEST_F(LevelFlowTest, ARestartInsideTheAdoptionDelayLeavesTheOldLevelAlone) {
    FlowScene flow(dir, TwoLevels());
    Ref<Level> old = flow.manager().CurrentLevel();
    flow.Run(0.1f);
    flow.manager().RestartLevel();
    // The run ends 0.7 s after the first start, so the new level's own check, due 0.4 s after the
    // restart, has its turn as well.
    flow.Run(0.6f);  // the old level's 0.4 s check comes due after it was deleted
    EXPECT_FALSE(old);
    EXPECT_NE(flow.manager().CurrentLevel(), nullptr);
    EXPECT_EQ(flow.spawner().MoveCount(), 3);
}

TEST_F(LevelFlowTest, TestingModePlaysACopyOfTheSceneLevelAndSavesNothing) {
    FlowOptions o = TwoLevels();
    o.testingLevel = LevelSpec{"Trial", "zz", 4, "A"};
    FlowScene flow(dir, o);
    EXPECT_FALSE(flow.Find("Trial").activeSelf());
    // Compared by address: the level in play is a copy, so the object in the scene stays unused
    // and can be copied again when Next is clicked.
    EXPECT_NE(&flow.manager().CurrentLevel()->gameObject(), &flow.Find("Trial"));
    EXPECT_EQ(flow.goal().GoalWord(), u"ZZ");
    flow.Click("Canvas/Start/Play");
    flow.Run(0.5f);
    flow.OfferWholeWord();
    flow.Run(3.05f);
    flow.Click("Canvas/Win/Next");
    EXPECT_EQ(flow.goal().GoalWord(), u"ZZ");
    EXPECT_EQ(flow.Title(), "LEVEL 1");
    EXPECT_FALSE(storage::Prefs::Instance().HasKey("Level ID_1"));
}

TEST_F(LevelFlowTest, ThePanelMarksOneLetterAtATime) {
    FlowScene flow(dir, TwoLevels());
    AlphabetPanel& panel = *flow.Find("Canvas/Panel").GetComponent<AlphabetPanel>();
    auto colour = [&](int grade) { return TextLabel::Color(*panel.Labels().at(static_cast<std::size_t>(grade))); };
    ASSERT_EQ(panel.Labels().size(), 26u);
    // Grade 25 is the last of the 26 labels and is not activated in this test, so it gives the
    // unmarked colour.
    const glm::vec4 dim = colour(25);
    panel.ActivateLetter(2);
    panel.ActivateLetter(4);
    EXPECT_EQ(colour(2), dim);
    EXPECT_NE(colour(4), dim);
    panel.ActivateLetter(4);
    EXPECT_NE(colour(4), dim);
    EXPECT_THROW(panel.ActivateLetter(100), std::out_of_range) << "a digit's grade has no label here";
    EXPECT_EQ(colour(4), dim) << "the old mark was dimmed before the lookup failed";
    // By the second call no mark is left, and it must still leave the ID at -1.
    panel.HideLastLetter();
    panel.HideLastLetter();
    EXPECT_EQ(panel.CurrentActivateLetterID(), -1);
}

}  // namespace
}  // namespace jw::game::test
