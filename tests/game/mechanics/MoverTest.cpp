// The mover base's gates and sideways drag, played through the press area as the player does:
// pointer down, frames while the area is selected, pointer up.

#include <gtest/gtest.h>

#include "LetterRig.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"

namespace jw::game::test {
namespace {

// Drives a test mover through a simulated pointer and checks which presses, frames and releases
// get through, and how far the letter in hand slides. The fixture starts the level in its
// constructor, but leaves activating the mover to each test. A letter needs time to arrive, so
// tests call InHand() before a press that should count. They then read the mover's counters, the
// letter's position and the spawner's remaining moves. The last test builds its own rig and checks
// how a scene's mechanic is looked up from its live movers.
class Mover : public ::testing::Test {
protected:
    Mover() { rig.StartLevel(); }
    TestMover& mover() { return rig.mover(); }
    // The letter in hand, once it has reached the aiming point.
    JellyLetter& InHand() {
        // Without these frames CurrentLetter() would still be null and the dereference below
        // invalid.
        rig.Run(0.32f);
        return *mover().CurrentLetter();
    }
    float X(JellyLetter& l) { return l.transform().position().x; }

    LetterRig rig;
};

TEST_F(Mover, PressesBeforeALetterOrWhileInactiveDoNothing) {
    mover().ChangeActiveState(true);
    rig.Press();
    rig.MovePointer(300);
    rig.ReleasePress();
    EXPECT_EQ(mover().presses + mover().frames + mover().releases, 0) << "no letter in hand yet";

    mover().ChangeActiveState(false);
    // A letter is in hand now, so the inactive state alone must be what blocks the press.
    InHand();
    rig.Press();
    rig.ReleasePress();
    EXPECT_EQ(mover().presses + mover().releases, 0) << "inactive";
    EXPECT_EQ(rig.spawner().MoveCount(), 10);
}

TEST_F(Mover, FramesBetweenPressesAreIgnoredAndAReleaseHandsTheLetterOn) {
    mover().ChangeActiveState(true);
    JellyLetter& letter = InHand();
    rig.Press();
    EXPECT_FALSE(rig.Playing("release"));
    rig.ReleasePress();
    EXPECT_EQ(mover().releases, 1);
    EXPECT_TRUE(rig.Playing("release"));
    EXPECT_EQ(rig.HapticCount(haptics::HapticPreset::LightImpact), 1);
    EXPECT_EQ(mover().CurrentLetter(), nullptr);
    EXPECT_FALSE(letter.IsSquishDiactivate()) << "dropped as a soft body";
    EXPECT_EQ(rig.spawner().MoveCount(), 9);
    // Taken after the release, so one more frame counted in the next half second would show up as
    // a difference.
    const int frames = mover().frames;
    rig.Run(0.5f);  // the press area stays selected and keeps getting its frames
    EXPECT_EQ(mover().frames, frames);
}

TEST_F(Mover, DragMovesSeventyFivePixelsPerUnitAndStopsExactlyAtTheLimits) {
    mover().ChangeActiveState(true);
    JellyLetter& letter = InHand();
    const glm::vec3 start = letter.transform().position();
    rig.Press(100);
    // The finger goes 150 pixels from the press at 100, and 150 / 75 = 2 units.
    rig.MovePointer(250);
    EXPECT_NEAR(X(letter), start.x + 2.0f, 1e-4f);
    EXPECT_NEAR(letter.transform().position().y, start.y, 1e-5f);
    EXPECT_NEAR(letter.transform().position().z, start.z, 1e-5f);
    // Ten units beyond the last position would put the letter at 12, so it must be held at 3. The
    // comparison is exact because the limit itself is expected, not a sum close to it.
    rig.MovePointer(250 + 75 * 10);
    EXPECT_EQ(X(letter), 3.0f) << "the right limit";
    rig.MovePointer(0);
    rig.MovePointer(-400);
    EXPECT_EQ(X(letter), -3.0f) << "the left limit";
    rig.ReleasePress();
}

TEST_F(Mover, AReleaseWhileInactiveIsIgnoredAndThePressCarriesOnWhenActiveAgain) {
    mover().ChangeActiveState(true);
    JellyLetter& letter = InHand();
    rig.Press(100);
    // Deactivating has to come before the lift: the mover then misses the release and still counts
    // the button as down.
    mover().ChangeActiveState(false);
    rig.ReleasePress();
    EXPECT_EQ(mover().releases, 0);
    EXPECT_TRUE(mover().IsButtonDown());
    mover().ChangeActiveState(true);
    // The finger is up, but the area is still selected: its frames act as if the press went on.
    input::Input::Get().MouseMoved({175, 300});
    rig.Run(0.02f);
    EXPECT_NEAR(X(letter), 1.0f, 1e-4f);
    // A new press restarts from wherever the pointer is now.
    rig.Press(175);
    // The first press never got its release, yet the new one is counted. It keeps the letter at 1,
    // so 75 more pixels bring it to 2.
    EXPECT_EQ(mover().presses, 2);
    rig.MovePointer(250);
    EXPECT_NEAR(X(letter), 2.0f, 1e-4f);
    rig.ReleasePress();
    EXPECT_EQ(mover().releases, 1);
}

TEST_F(Mover, ASecondFingerRestartsThePressFromWhereThePointerIs) {
    mover().ChangeActiveState(true);
    JellyLetter& letter = InHand();
    rig.Press(100);
    rig.MovePointer(175);
    EXPECT_NEAR(X(letter), 1.0f, 1e-4f);
    // The second finger lands 225 pixels from the first. Had the drag restarted from it, the
    // return to the first finger's position would shift the letter.
    input::Input::Get().FingerDown(2, {400.0f, 300.0f});
    rig.Run(0.02f);
    EXPECT_EQ(mover().presses, 2) << "the second finger is a second press";
    EXPECT_NEAR(X(letter), 1.0f, 1e-4f) << "restarted where the pointer (the first finger) is, without a jump";
    rig.MovePointer(250);
    EXPECT_NEAR(X(letter), 2.0f, 1e-4f) << "the first finger still slides the letter";
    input::Input::Get().FingerUp(2, {400.0f, 300.0f});
    rig.Run(0.02f);
    EXPECT_EQ(mover().releases, 1) << "the press that ended is the one held";
    rig.ReleasePress();
    EXPECT_EQ(mover().releases, 1) << "the first finger's lift finds no press to end";
}

TEST(MoverLookup, TheSceneSMechanicsNumberIsItsLowestLiveMover) {
    RigOptions o;
    o.mechanics = Mechanic::Launcher;
    LetterRig rig(o);
    EXPECT_EQ(LetterHand::MechanicOf(rig.scene()), Mechanic::Launcher);
    EXPECT_TRUE(LetterHand::ScenePlays(rig.scene(), Mechanic::Launcher));
    EXPECT_FALSE(LetterHand::ScenePlays(rig.scene(), Mechanic::Drop));
    GameObject* other = rig.scene().CreateGameObject("Other");
    other->AddComponent<TestMover>();  // mechanics 1 by default
    EXPECT_EQ(LetterHand::MechanicOf(rig.scene()), Mechanic::Drop);
    other->SetActive(false);
    EXPECT_EQ(LetterHand::MechanicOf(rig.scene()), Mechanic::Launcher);
    // With the other object inactive and this component disabled, no live mover is left, hence
    // None.
    rig.mover().SetEnabled(false);
    EXPECT_EQ(LetterHand::MechanicOf(rig.scene()), Mechanic::None);
}

}  // namespace
}  // namespace jw::game::test
