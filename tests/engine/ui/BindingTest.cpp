/*
 * Checks that calls bound by name, as "Type.Method" on a target object, reach a component's
 * methods. The fixture puts a full-screen button in the scene and a recording component on a
 * separate object, so a tap, a key press or a direct Invoke leaves a list of lines that the tests
 * compare. Other tests cover bindings that cannot be resolved, and what a binding points at after
 * its button is cloned.
 */
#include "UiFixture.h"
#include "engine/core/ErrorBoundary.h"
#include "engine/core/ObjectApi.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/KeyShortcut.h"
#include "engine/ui/MethodList.h"

namespace jw::ui::test {
namespace {

// Stands in for a game component that scene data binds buttons to.
struct ScreenFlow : Component, INamedMethods {
    JW_COMPONENT(ScreenFlow)
public:
    std::vector<std::string> calls;
    // The order of these Add calls is visible outside: the error for an unknown method lists the
    // names in it, and a test compares that text. Taking the member pointers here, inside the
    // struct, is what lets private methods be bound.
    void ListMethods(MethodList& m) override {
        m.Add("ShowGameScreen", this, &ScreenFlow::ShowGameScreen);
        m.Add("LoadScene", this, &ScreenFlow::LoadScene);
        m.Add("Say", this, &ScreenFlow::Say);
    }

private:
    void ShowGameScreen() { calls.push_back("ShowGameScreen"); }
    void LoadScene(int id) { calls.push_back("LoadScene " + std::to_string(id)); }
    void Say(const std::string& s) { calls.push_back("Say " + s); }
};

// The arguments keep their defaults. A test that needs one sets it on calls.back() right after the
// push.
MethodBinding Bind(GameObject* target, std::string method) {
    MethodBinding b;
    b.target = target;
    b.method = std::move(method);
    return b;
}

class BindingTest : public UiFixture {
protected:
    // The button is stretched over the whole canvas, so a tap at the screen centre, {270, 480}, is
    // sure to land on it.
    BindingTest() {
        flowObject = scene.CreateGameObject("Flow");
        flow = flowObject->AddComponent<ScreenFlow>();
        buttonObject = Target("Start", {0, 0}, {1, 1});
        button = buttonObject->AddComponent<Button>();
    }
    GameObject* flowObject;
    ScreenFlow* flow;
    GameObject* buttonObject;
    Button* button;
};

TEST_F(BindingTest, AClickRunsTheBoundCallsInOrderWithTheirArgumentsThenTheListeners) {
    auto& calls = button->onClick().calls();
    calls.push_back(Bind(flowObject, "ScreenFlow.ShowGameScreen"));
    calls.push_back(Bind(flowObject, "ScreenFlow.LoadScene"));
    calls.back().arguments.intValue = 3;
    calls.push_back(Bind(flowObject, "ScreenFlow.Say"));
    calls.back().arguments.stringValue = "привет";
    calls.push_back(Bind(flowObject, "GameObject.SetActive"));  // bool argument false: hides it
    // The listener writes to flow directly, so its line appears even though the last bound call
    // has just deactivated flowObject.
    button->onClick().AddListener([&] { flow->calls.push_back("listener"); });
    Frame();

    Tap({270, 480});
    EXPECT_EQ(flow->calls, (std::vector<std::string>{"ShowGameScreen", "LoadScene 3", "Say привет", "listener"}));
    EXPECT_FALSE(flowObject->activeSelf());
}

TEST_F(BindingTest, ABindingThatCannotBeMadeIsReportedWhileTheOthersStillRun) {
    struct Case {
        const char* method;
        bool destroyTarget;
        const char* says;
    };
    const Case cases[] = {
        {"ScreenFlow.NoSuchMethod", false, "has no method 'NoSuchMethod' (it has: ShowGameScreen, LoadScene, Say)"},
        {"Missing.ShowGameScreen", false, "has no Missing component"},
        {"ShowGameScreen", false, "should read 'Type.Method'"},
        {"ScreenFlow.ShowGameScreen", true, "has been destroyed"},
    };
    for (const Case& c : cases) {
        GameObject* target = scene.CreateGameObject("Target");
        target->AddComponent<ScreenFlow>();
        UiEvent event;
        event.calls().push_back(Bind(target, c.method));
        // A good binding follows the bad one, so the test can see that the failure does not stop
        // the list.
        event.calls().push_back(Bind(flowObject, "ScreenFlow.ShowGameScreen"));
        if (c.destroyTarget) {
            Destroy(target);
            // A frame passes after Destroy, so the binding is checked against a target that is
            // already gone.
            Frame();
        }
        const auto problems = event.Problems();
        ASSERT_EQ(problems.size(), 1u) << c.method;
        EXPECT_NE(problems[0].find(c.says), std::string::npos) << problems[0];
        // rfind with start 0 can match only at the front, so this is a "starts with" test. The
        // index in the prefix tells which binding is at fault.
        EXPECT_EQ(problems[0].rfind("_calls[0]: ", 0), 0u) << problems[0];

        // flow is shared by all the cases, so lines from the one before must go first.
        flow->calls.clear();
        // The error count keeps growing from case to case, so only its difference across Invoke
        // means anything.
        const std::size_t errors = CaughtErrorCount();
        event.Invoke(button);
        EXPECT_EQ(CaughtErrorCount(), errors + 1) << c.method;
        EXPECT_EQ(flow->calls, std::vector<std::string>{"ShowGameScreen"}) << c.method;
    }
}

TEST_F(BindingTest, AClonedButtonCallsTheCloneOfATargetInsideTheCopyAndTheSameOneOutside) {
    GameObject* panel = Panel("Panel", {0, 0}, {1, 1});
    GameObject* inner = scene.CreateGameObject("InnerFlow", &panel->transform());
    inner->AddComponent<ScreenFlow>();
    GameObject* b = Target("Button", {0, 0}, {1, 1}, panel);
    auto& calls = b->AddComponent<Button>()->onClick().calls();
    calls.push_back(Bind(inner, "ScreenFlow.ShowGameScreen"));
    calls.push_back(Bind(flowObject, "ScreenFlow.ShowGameScreen"));

    GameObject& copy = Instantiate(*panel, &canvas->transform());
    Button* copied = copy.transform().Find("Button")->gameObject().GetComponent<Button>();
    ASSERT_NE(copied, nullptr);
    ASSERT_EQ(copied->onClick().calls().size(), 2u);
    // The first target was copied along with the panel, so the binding must follow to the copy.
    // The second lies outside the panel and must stay the same object.
    EXPECT_EQ(copied->onClick().calls()[0].target.Get(), &copy.transform().Find("InnerFlow")->gameObject());
    EXPECT_EQ(copied->onClick().calls()[1].target.Get(), flowObject);
}

TEST_F(BindingTest, AKeyShortcutRunsItsEventWhenItsKeyGoesDown) {
    // No key is set here, so the test relies on a new KeyShortcut listening for Escape.
    auto* shortcut = scene.CreateGameObject("Keys")->AddComponent<KeyShortcut>();
    shortcut->onPressed().calls().push_back(Bind(flowObject, "ScreenFlow.ShowGameScreen"));
    Frame();
    input::Input::Get().KeyChanged(input::Key::Escape, true);
    Frame();
    // A second frame with the key still down would add another line if the shortcut fired on the
    // held state.
    Frame();
    input::Input::Get().KeyChanged(input::Key::Escape, false);
    Frame();
    EXPECT_EQ(flow->calls, std::vector<std::string>{"ShowGameScreen"}) << "once per press, not per frame held";
}

}  // namespace
}  // namespace jw::ui::test
