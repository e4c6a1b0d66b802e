/*
 * Checks how raw mouse, finger and key events become the input state that a game polls. The
 * fixture's tests feed events straight into Input and then run an engine frame, which publishes
 * the edges, movement and transitions gathered since the frame before. Held state and pointer
 * position also follow the events at once, and some checks read them without running a frame. Key
 * names are tested apart, with no engine.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/input/Input.h"

namespace jw::input {
namespace {

using Kind = PointerTransition::Kind;

class InputTest : public ::testing::Test {
protected:
    void Frame() { engine.Frame(1.0f / 60.0f); }
    Engine engine;
    Input& in = Input::Get();
};

TEST_F(InputTest, EdgesBelongToTheFrameAfterTheEventsAndLastOneFrame) {
    in.MouseMoved({10, 10});
    // This frame uses up the first move, so the next delta is measured from (10, 10): (30 - 10, 40
    // - 10) gives (20, 30).
    Frame();
    in.MouseButton(1, true, {10, 10});
    in.MouseMoved({30, 40});
    Frame();
    EXPECT_TRUE(in.pointerDown());
    EXPECT_TRUE(in.pointerHeld());
    EXPECT_EQ(in.pointerDelta(), glm::vec2(20, 30));
    Frame();
    EXPECT_FALSE(in.pointerDown());
    EXPECT_TRUE(in.pointerHeld());
    EXPECT_EQ(in.pointerDelta(), glm::vec2(0, 0));
    in.MouseButton(1, false, {30, 40});
    Frame();
    EXPECT_TRUE(in.pointerUp());
    EXPECT_FALSE(in.pointerHeld());
    EXPECT_EQ(in.pointerPosition(), glm::vec2(30, 40));
}

TEST_F(InputTest, ATapBetweenTwoFramesKeepsBothTransitionsInOrder) {
    in.FingerDown(7, {5, 6});
    in.FingerUp(7, {8, 9});
    in.FingerDown(7, {1, 2});
    Frame();
    const auto t = in.pointerTransitions();
    ASSERT_EQ(t.size(), 3u);
    EXPECT_EQ(t[0].kind, Kind::Down);
    EXPECT_EQ(t[1].kind, Kind::Up);
    EXPECT_EQ(t[1].position, glm::vec2(8, 9));
    EXPECT_EQ(t[2].kind, Kind::Down);
    // The last event was a Down, so the pointer counts as held although an Up came just before it.
    EXPECT_TRUE(in.pointerHeld());
}

TEST_F(InputTest, TheFirstFingerIsThePointerUntilItLifts) {
    in.FingerDown(1, {100, 100});
    in.FingerDown(2, {500, 500});
    in.FingerMoved(2, {600, 600});
    in.MouseButton(1, true, {700, 700});
    EXPECT_EQ(in.pointerPosition(), glm::vec2(100, 100));
    in.FingerUp(2, {600, 600});
    EXPECT_TRUE(in.pointerHeld()) << "another finger lifting does not end the press";
    in.FingerMoved(1, {120, 130});
    in.FingerUp(1, {120, 130});
    Frame();
    // Finger 1's Down and Up. The second finger and the mouse came while the pointer was taken and
    // add nothing, and moves are not transitions.
    EXPECT_EQ(in.pointerTransitions().size(), 2u);
    EXPECT_FALSE(in.pointerPresent()) << "a lifted finger hovers over nothing";

    in.FingerDown(2, {50, 60});
    EXPECT_TRUE(in.pointerHeld()) << "once the pointer is free, the next finger takes it";
}

TEST_F(InputTest, KeysAndAPressGoUpWhenTheWindowLosesFocus) {
    in.KeyChanged(Key::Escape, true);
    in.KeyChanged(Key::Escape, true);  // key repeat
    in.MouseButton(1, true, {1, 1});
    Frame();
    EXPECT_TRUE(in.GetKeyDown(Key::Escape));
    EXPECT_TRUE(in.GetKey(Key::Escape));
    // No key or button release is sent, so the Up edges below can come only from this call.
    in.FocusLost();
    Frame();
    EXPECT_TRUE(in.GetKeyUp(Key::Escape));
    EXPECT_FALSE(in.GetKey(Key::Escape));
    EXPECT_TRUE(in.pointerUp());
    EXPECT_FALSE(in.pointerHeld());
}

TEST(KeyNames, ReadBackAndAcceptCommonSpellings) {
    // Casting each number to a Key relies on the values running from 1 to Count - 1 without gaps.
    for (int i = 1; i < static_cast<int>(Key::Count); ++i) {
        const Key k = static_cast<Key>(i);
        EXPECT_EQ(KeyFromName(KeyName(k)), k) << KeyName(k);
    }
    EXPECT_EQ(KeyFromName("escape"), Key::Escape);
    EXPECT_EQ(KeyFromName("Back"), Key::Escape);
    EXPECT_EQ(KeyFromName("Return"), Key::Enter);
    EXPECT_EQ(KeyFromName("NoSuchKey"), Key::Unknown);
    EXPECT_EQ(KeyFromName(""), Key::Unknown);
}

}  // namespace
}  // namespace jw::input
