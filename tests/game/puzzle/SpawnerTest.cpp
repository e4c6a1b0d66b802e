// The spawner on the letter rig: letters handed out in sequence order, the move count and the loss
// at the last release, the bring timings, adoption of the letters placed in a level.

#include <gtest/gtest.h>

#include "LetterRig.h"
#include "engine/core/ErrorBoundary.h"
#include "engine/core/GameObject.h"
#include "engine/core/ObjectApi.h"
#include "engine/render/MeshRenderer.h"
#include "game/puzzle/Alphabet.h"
#include "game/puzzle/AlphabetPanel.h"
#include "game/puzzle/UILetter.h"

namespace jw::game::test {
namespace {

// The waiting letter's character, or '-' when none waits.
char Waiting(const LetterRig& rig) {
    const JellyLetter* w = rig.spawner().CurrentJellyLetter();
    return w ? static_cast<char>(Alphabet::CharacterOf(w->ID())) : '-';
}

// Plays releases one by one, each as soon as a letter is in hand, and records what the spawner
// shows after each: the label, the waiting letter, whether the loss is up.
struct Playthrough {
    std::vector<char> created;
    std::vector<std::string> labels;
    int lossAtRelease = 0;
};

Playthrough PlayAll(LetterRig& rig, int maxReleases) {
    Playthrough p;
    rig.StartLevel();
    if (rig.switcher().IsScreenShowen()) return p;  // lost inside Init
    rig.mover().ChangeActiveState(true);
    p.created.push_back(Waiting(rig));
    p.labels.push_back(rig.MoveLabel());
    rig.Run(0.4f);
    for (int release = 1; release <= maxReleases && !rig.switcher().IsScreenShowen(); ++release) {
        EXPECT_NE(rig.mover().CurrentLetter(), nullptr) << "release " << release;
        // The letter now in hand arrived and a new one waits (or none, near the end).
        if (Waiting(rig) != '-') p.created.push_back(Waiting(rig));
        rig.Press();
        rig.ReleasePress();
        p.labels.push_back(rig.MoveLabel());
        if (rig.switcher().IsScreenShowen()) p.lossAtRelease = release;
        rig.Run(1.2f);
    }
    return p;
}

TEST(Spawner, HandsOutTheSequenceCyclicallyAndLosesAtTheLastRelease) {
    RigOptions o;
    o.spawnSequence = "ABC";
    o.moveCount = 7;
    LetterRig rig(o);
    const Playthrough p = PlayAll(rig, 10);
    EXPECT_EQ(std::string(p.created.begin(), p.created.end()), "ABCABCA");
    EXPECT_EQ(p.lossAtRelease, 7);
    const std::vector<std::string> labels{"7", "6", "5", "4", "3", "2", "1", "0"};
    EXPECT_EQ(p.labels, labels);
}

TEST(Spawner, TwoMovesGiveTwoThrowsAndOneMoveLosesAtOnce) {
    {
        RigOptions o;
        o.moveCount = 2;
        LetterRig rig(o);
        const Playthrough p = PlayAll(rig, 5);
        EXPECT_EQ(p.created.size(), 2u);
        EXPECT_EQ(p.lossAtRelease, 2);
        EXPECT_EQ(p.labels, (std::vector<std::string>{"2", "1", "0"}));
    }
    {
        RigOptions o;
        o.moveCount = 1;
        LetterRig rig(o);
        rig.StartLevel();
        EXPECT_TRUE(rig.switcher().IsScreenShowen());
        EXPECT_EQ(rig.spawner().CurrentJellyLetter(), nullptr);
        EXPECT_TRUE(rig.Spawned().empty());
        rig.spawner().SubtractCount();
        rig.spawner().SubtractCount();
        EXPECT_EQ(rig.spawner().MoveCount(), 0);
    }
}

TEST(Spawner, BringsTheWaitingLetterAfterTheDelayAndARestartedDelayCancelsTheArrival) {
    RigOptions o;
    o.spawnDelay = 1.5f;
    o.spawnSequence = "AB";
    LetterRig rig(o);
    rig.StartLevel();
    JellyLetter* first = rig.spawner().CurrentJellyLetter();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->transform().position(), glm::vec3(4, 6, 2));  // parked at the spawn point
    EXPECT_TRUE(first->IsSquishDiactivate());                      // aiming mode while it waits
    rig.Run(0.18f);
    EXPECT_EQ(rig.mover().CurrentLetter(), nullptr);
    rig.Run(0.04f);
    EXPECT_EQ(rig.mover().CurrentLetter(), first);  // handed over as its move starts
    rig.ClearFeedback();
    rig.Run(0.12f);
    EXPECT_NEAR(glm::distance(first->transform().position(), glm::vec3(0, 6, 0)), 0.0f, 1e-4f);
    EXPECT_TRUE(rig.Playing("fast_whoosh")) << "the arrival's feedback";
    EXPECT_EQ(rig.HapticCount(haptics::HapticPreset::SoftImpact), 1);
    EXPECT_EQ(rig.LastShake(), glm::vec2(1.5f, 0.3f));
    JellyLetter* second = rig.spawner().CurrentJellyLetter();
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->ID(), 1);

    // A release: the next bring comes after _spawnDelay, and a second MoveAimLetter during its
    // 0.1 s move cancels that arrival: no third letter, the same one brought again later.
    rig.mover().ChangeActiveState(true);
    rig.Press();
    rig.ReleasePress();
    rig.Run(1.4f);
    EXPECT_EQ(rig.mover().CurrentLetter(), nullptr);
    rig.Run(0.14f);
    EXPECT_EQ(rig.mover().CurrentLetter(), second);
    rig.spawner().MoveAimLetter(0.5f);
    rig.Run(0.3f);
    EXPECT_EQ(rig.spawner().CurrentJellyLetter(), second) << "the cancelled arrival made no new letter";
    rig.Run(0.4f);
    EXPECT_NE(rig.spawner().CurrentJellyLetter(), second);
    EXPECT_NEAR(glm::distance(second->transform().position(), glm::vec3(0, 6, 0)), 0.0f, 1e-4f);
}

TEST(Spawner, TheWaitingLetterWearsASeeThroughCopyOfItsColourUntilItArrives) {
    LetterRig rig;
    rig.StartLevel();
    JellyLetter* letter = rig.spawner().CurrentJellyLetter();
    ASSERT_NE(letter, nullptr);
    auto* plain = letter->GetComponent<render::MeshRenderer>();
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(plain->material()->model(), render::ShadingModel::SeeThrough);
    EXPECT_EQ(plain->material()->color(), letter->SkinnedMaterial()->color());
    rig.Run(0.4f);
    EXPECT_EQ(plain->material(), letter->SkinnedMaterial());
}

TEST(Spawner, ThePanelMarksTheWaitingLetterOrTheLetterInHand) {
    for (bool showThrowing : {false, true}) {
        RigOptions o;
        o.spawnSequence = "AB";
        o.moveCount = 2;
        o.showThrowingLetter = showThrowing;
        LetterRig rig(o);
        auto& panel = *rig.scene().FindObjectOfType<AlphabetPanel>(true);
        rig.StartLevel();
        EXPECT_EQ(panel.CurrentActivateLetterID(), showThrowing ? -1 : 0);
        rig.Run(0.25f);  // 'A' in hand
        EXPECT_EQ(panel.CurrentActivateLetterID(), showThrowing ? 0 : 0);
        rig.Run(0.1f);  // 'A' arrived, 'B' waits
        EXPECT_EQ(panel.CurrentActivateLetterID(), showThrowing ? 0 : 1);
        rig.mover().ChangeActiveState(true);
        rig.Press();
        rig.ReleasePress();
        rig.Run(1.25f);  // 'B' in hand, no letter left to wait
        EXPECT_EQ(panel.CurrentActivateLetterID(), showThrowing ? 1 : -1);
    }
}

TEST(Spawner, AdoptsPlacedLettersAfterTheLevelSettlesAndLeavesFrozenOnesAlone) {
    RigOptions o;
    o.goalWord = "CAT";
    o.levelChildren = {LetterRig::LetterObject('C', "PlacedC", {-2, 1, 0}),
                       LetterRig::LetterObject('T', "PlacedT", {2, 1, 0}),
                       LetterRig::Obstacle("IceCube", "Ice", {0, 1, 4}, 2, 'A')};
    LetterRig rig(o);
    rig.StartLevel();
    rig.Run(0.36f);
    EXPECT_FALSE(rig.goal().IsOpened(0));
    rig.Run(0.06f);
    EXPECT_TRUE(rig.goal().IsOpened(0));
    EXPECT_FALSE(rig.goal().IsOpened(1)) << "the frozen A opens nothing before its cube breaks";
    EXPECT_TRUE(rig.goal().IsOpened(2));
    EXPECT_FALSE(rig.goal().Cell(0)->IsShown()) << "placed letters open their cells at once";
    EXPECT_EQ(rig.goal().FlightsInAir(), 0u);

    std::vector<std::string> adopted;
    for (JellyLetter* l : rig.Spawned()) adopted.push_back(l->gameObject().name());
    EXPECT_EQ(adopted, (std::vector<std::string>{"Letter_A", "Letter_A", "PlacedC", "PlacedT"}))
        << "the letter in hand, the waiting letter, then the placed ones in hierarchy order";
    GameObject& placedT = rig.Find("Spawner/Solver/PlacedT");
    EXPECT_EQ(placedT.GetComponent<JellyLetter>()->ID(), 19);
    EXPECT_NE(rig.Find("Level/Ice/Frozen").GetComponent<JellyLetter>(), nullptr);
}

TEST(Spawner, AnAdoptionForALevelAlreadyGoneDoesNothing) {
    LetterRig rig;
    rig.StartLevel();
    const std::size_t errors = CaughtErrorCount();
    rig.spawner().CheckSceneLetters(nullptr);
    Level& level = rig.level();
    Destroy(&level.gameObject());
    rig.spawner().CheckSceneLetters(&level);
    rig.Run(0.5f);
    EXPECT_EQ(CaughtErrorCount(), errors);
}

}  // namespace
}  // namespace jw::game::test
