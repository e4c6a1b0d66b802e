/*
 * Checks the input state that raw mouse, finger, key and focus calls build up. Positions, touches
 * and the held state change as soon as a call is made, while down and up edges, the delta and the
 * list of transitions are read after the next engine frame. The tests also cover which finger acts
 * as the pointer, replaying recorded events, and key names.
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
    // Must stay above in: members are initialised in order of declaration, so the engine exists
    // before Input::Get() is called.
    Engine engine;
    Input& in = Input::Get();
};

TEST_F(InputTest, EdgesBelongToTheFrameAfterTheEventsAndLastOneFrame) {
    in.MouseMoved({10, 10});
    // This frame uses up the first move, so the next delta starts from {10, 10}; the move to {30,
    // 40} then gives {20, 30}.
    Frame();
    in.MouseButton(1, true, {10, 10});
    in.MouseMoved({30, 40});
    Frame();
    EXPECT_TRUE(in.pointerDown());
    EXPECT_TRUE(in.pointerHeld());
    EXPECT_EQ(in.pointerDelta(), glm::vec2(20, 30));
    // With no new events the down edge and the delta are gone, but the press is still held.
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
    // Down and up flags alone could not show two downs and an up in one frame; the list keeps each
    // of them with its own position.
    ASSERT_EQ(t.size(), 3u);
    EXPECT_EQ(t[0].kind, Kind::Down);
    EXPECT_EQ(t[1].kind, Kind::Up);
    EXPECT_EQ(t[1].position, glm::vec2(8, 9));
    EXPECT_EQ(t[2].kind, Kind::Down);
    EXPECT_TRUE(in.pointerHeld());
}

TEST_F(InputTest, TheFirstFingerIsThePointerAndEveryOtherPressIsAPressOfItsOwn) {
    in.FingerDown(1, {100, 100});
    in.FingerDown(2, {500, 500});
    in.FingerMoved(2, {600, 600});
    in.MouseButton(1, true, {700, 700});
    EXPECT_EQ(in.pointerPosition(), glm::vec2(100, 100)) << "only the first finger moves the pointer";
    // The mouse press counts as a transition but not as a touch, so only the two fingers are
    // listed.
    ASSERT_EQ(in.touches().size(), 2u);
    EXPECT_EQ(in.touches()[1].finger, 2);
    EXPECT_EQ(in.touches()[1].position, glm::vec2(600, 600));
    in.FingerUp(2, {600, 600});
    EXPECT_TRUE(in.pointerHeld()) << "another finger lifting does not end the press";
    in.MouseButton(1, false, {700, 700});
    in.FingerMoved(1, {120, 130});
    in.FingerUp(1, {120, 130});
    Frame();
    const auto t = in.pointerTransitions();
    struct Expected {
        Kind kind;
        glm::vec2 at;
        bool primary;
    };
    // In order of arrival. Moves add no entry, and only finger 1 is primary, since it went down
    // while the pointer was free. Its up carries the place it was moved to.
    const Expected expected[] = {{Kind::Down, {100, 100}, true},  {Kind::Down, {500, 500}, false},
                                 {Kind::Down, {700, 700}, false}, {Kind::Up, {600, 600}, false},
                                 {Kind::Up, {700, 700}, false},   {Kind::Up, {120, 130}, true}};
    ASSERT_EQ(t.size(), std::size(expected));
    for (std::size_t i = 0; i < t.size(); ++i) {
        EXPECT_EQ(t[i].kind, expected[i].kind) << i;
        EXPECT_EQ(t[i].position, expected[i].at) << i;
        EXPECT_EQ(t[i].primary, expected[i].primary) << i;
    }
    EXPECT_TRUE(in.touches().empty());
    EXPECT_FALSE(in.pointerPresent()) << "a lifted finger hovers over nothing";

    // Finger 3 takes the free pointer and finger 2 comes second. When 3 lifts, the pointer stays
    // free until 4 goes down.
    in.FingerDown(3, {5, 5});
    in.FingerDown(2, {50, 60});
    in.FingerUp(3, {5, 5});
    EXPECT_FALSE(in.pointerHeld()) << "the pointer does not jump to a finger still down";
    in.FingerDown(4, {70, 80});
    EXPECT_TRUE(in.pointerHeld()) << "once the pointer is free, the next finger that goes down takes it";
    EXPECT_EQ(in.pointerPosition(), glm::vec2(70, 80));
}

TEST_F(InputTest, EveryCallIsHeardAsAnEventAndAppliedBackTheSame) {
    std::vector<InputEvent> heard;
    in.SetListener([&](const InputEvent& e) { heard.push_back(e); });
    in.MouseMoved({1, 2});
    in.MouseButton(0, true, {1, 2});
    in.FingerDown(9, {3, 4});
    in.KeyChanged(Key::Space, true);
    in.FocusLost();  // heard once, not as the releases it makes
    in.FocusGained();
    // One event per call, six in all. The key and the button were both down when focus was lost,
    // but their releases are not reported separately.
    ASSERT_EQ(heard.size(), 6u);
    EXPECT_EQ(heard[2], (InputEvent{.kind = InputEvent::Kind::FingerDown, .position = {3, 4}, .finger = 9}));
    // Fields not named here keep their defaults, so the comparison also checks that a key event
    // leaves them alone.
    EXPECT_EQ(heard[3],
              (InputEvent{.kind = InputEvent::Kind::Key, .code = static_cast<int>(Key::Space), .down = true}));
    Frame();
    const std::size_t transitions = in.pointerTransitions().size();

    std::vector<InputEvent> again;
    // Replaced before the replay: the old listener would append to heard while the loop is walking
    // it.
    in.SetListener([&](const InputEvent& e) { again.push_back(e); });
    for (const InputEvent& e : heard) in.Apply(e);
    EXPECT_EQ(again, heard);
    Frame();
    // The replay must lead to the same result as the original calls, including the releases that
    // losing focus makes.
    EXPECT_EQ(in.pointerTransitions().size(), transitions);
    EXPECT_TRUE(in.focused());
}

TEST_F(InputTest, KeysAndAPressGoUpWhenTheWindowLosesFocus) {
    in.KeyChanged(Key::Escape, true);
    in.KeyChanged(Key::Escape, true);  // key repeat
    in.MouseButton(1, true, {1, 1});
    Frame();
    EXPECT_TRUE(in.GetKeyDown(Key::Escape));
    EXPECT_TRUE(in.GetKey(Key::Escape));
    in.FocusLost();
    Frame();
    // The release arrives as an ordinary up edge, so code waiting for one isn't left with a stuck
    // key.
    EXPECT_TRUE(in.GetKeyUp(Key::Escape));
    EXPECT_FALSE(in.GetKey(Key::Escape));
    EXPECT_TRUE(in.pointerUp());
    EXPECT_FALSE(in.pointerHeld());
}

TEST(KeyNames, ReadBackAndAcceptCommonSpellings) {
    // Starts at 1, so the enum's value 0 is left out. Reading every name back to its own key also
    // proves that no two keys share a name.
    for (int i = 1; i < static_cast<int>(Key::Count); ++i) {
        const Key k = static_cast<Key>(i);
        EXPECT_EQ(KeyFromName(KeyName(k)), k) << KeyName(k);
    }
    EXPECT_EQ(KeyFromName("escape"), Key::Escape);
    EXPECT_EQ(KeyFromName("Back"), Key::Escape);
    EXPECT_EQ(KeyFromName("Return"), Key::Enter);
    EXPECT_EQ(KeyFromName("NoSuchKey"), Key::Unknown);
    // An empty or unrecognised name gives Unknown instead of failing.
    EXPECT_EQ(KeyFromName(""), Key::Unknown);
}

}  // namespace
}  // namespace jw::input
