/*
 * Builds small scenes on a real Engine, acts on them and compares the hooks that ran with an
 * expected order. Probe components append one line per hook to the shared Journal, so a typical
 * test builds objects, clears the lines it does not care about, acts, then compares the whole
 * list. Awake and OnEnable come at once when a component is added to an active object, or from
 * Lifecycle::Sync when the tree was built inside a Suspend scope. Start and Update need a call to
 * engine.Frame.
 */
#include <gtest/gtest.h>

#include "Probe.h"
#include "engine/core/Engine.h"
#include "engine/core/ErrorBoundary.h"
#include "engine/core/Lifecycle.h"
#include "engine/core/ObjectApi.h"
#include "engine/core/Scene.h"

namespace jw::test {
namespace {

using Lines = std::vector<std::string>;

// Adds an object to the scene from inside its own Update. The flag limits this to the first
// Update, so a second frame does not add another "late".
struct Spawner : Component {
    JW_COMPONENT(Spawner)
public:
    bool spawned = false;
    void Update() override {
        if (spawned) return;
        spawned = true;
        gameObject().scene().CreateGameObject("late")->AddComponent<Probe>();
    }
};
struct Quitter : Component {
    JW_COMPONENT(Quitter)
public:
    int calls = 0;
    void OnApplicationQuit() override { ++calls; }
};

// The journal outlives each test, so SetUp empties it. The engine must be declared before the
// scene, whose initialiser uses it.
class LifecycleTest : public ::testing::Test {
protected:
    void SetUp() override { Journal().clear(); }
    Engine engine;
    Scene& scene = engine.scenes().CreateScene("test");
};

TEST_F(LifecycleTest, BuiltTreeWakesDepthFirstInOrderAwakeThenEnablePerComponent) {
    {
        Lifecycle::Suspend building;
        GameObject* a = scene.CreateGameObject("a");
        GameObject* a1 = scene.CreateGameObject("a1", &a->transform());
        GameObject* b = scene.CreateGameObject("b");
        // Both probes sit on the same object and would log the same name, so labels tell them
        // apart.
        a->AddComponent<Probe>()->label = "a#1";
        a->AddComponent<Probe>()->label = "a#2";
        a1->AddComponent<Probe>();
        b->AddComponent<Probe>();
        ASSERT_TRUE(Journal().empty()) << "no hook runs while a tree is being built";
    }
    // Only roots are passed in, yet a1's lines are expected: one call covers the whole subtree.
    // Going breadth first would put b before a1.
    for (GameObject* root : scene.roots()) Lifecycle::Sync(*root);
    EXPECT_EQ(Journal(), (Lines{"a#1.Awake", "a#1.OnEnable", "a#2.Awake", "a#2.OnEnable", "a1.Awake", "a1.OnEnable",
                                "b.Awake", "b.OnEnable"}));
}

TEST_F(LifecycleTest, StartRunsBeforeTheFirstUpdateAndNewObjectsWaitForTheNextFrame) {
    scene.CreateGameObject("early")->AddComponent<Probe>();
    engine.Frame(0.016f);
    EXPECT_EQ(Journal(), (Lines{"early.Awake", "early.OnEnable", "early.Start", "early.Update"}));

    Journal().clear();
    // Spawner is no Probe and leaves no lines. The first frame gives early.Update, late.Awake and
    // late.OnEnable; the second gives late.Start, early.Update and late.Update.
    scene.CreateGameObject("spawner")->AddComponent<Spawner>();
    engine.Frame(0.016f);  // the spawner starts and updates, the late probe is enabled at once
    engine.Frame(0.016f);  // starts open the next frame, before its fixed steps and updates
    EXPECT_EQ(Journal(),
              (Lines{"early.Update", "late.Awake", "late.OnEnable", "late.Start", "early.Update", "late.Update"}));
}

TEST_F(LifecycleTest, DeactivationDisablesTheSubtreeAndReactivationEnablesItWithoutASecondAwake) {
    GameObject* parent = scene.CreateGameObject("p");
    GameObject* child = scene.CreateGameObject("c", &parent->transform());
    parent->AddComponent<Probe>();
    child->AddComponent<Probe>();
    Journal().clear();

    parent->SetActive(false);
    EXPECT_FALSE(child->activeInHierarchy());
    // The child keeps its own flag while an inactive parent switches it off, which is how
    // reactivating the parent alone brings it back.
    EXPECT_TRUE(child->activeSelf());
    parent->SetActive(true);
    EXPECT_EQ(Journal(), (Lines{"p.OnDisable", "c.OnDisable", "p.OnEnable", "c.OnEnable"}));
}

TEST_F(LifecycleTest, InactiveObjectsAwakeOnlyWhenFirstActivated) {
    GameObject* go;
    {
        Lifecycle::Suspend building;
        go = scene.CreateGameObject("sleeper");
        // Deactivated before the probe is added and before Sync, so the object has never been
        // active when the journal is checked.
        go->SetActive(false);
        go->AddComponent<Probe>();
    }
    Lifecycle::Sync(*go);
    EXPECT_TRUE(Journal().empty());
    go->SetActive(true);
    EXPECT_EQ(Journal(), (Lines{"sleeper.Awake", "sleeper.OnEnable"}));
}

TEST_F(LifecycleTest, DisabledComponentIsAwakeButNotEnabledUntilSwitchedOn) {
    GameObject* go;
    Probe* probe;
    {
        Lifecycle::Suspend building;
        go = scene.CreateGameObject("x");
        probe = go->AddComponent<Probe>();
        probe->SetEnabled(false);
    }
    // Awake depends on the object being active; OnEnable also needs the component itself to be
    // enabled.
    Lifecycle::Sync(*go);
    EXPECT_EQ(Journal(), (Lines{"x.Awake"}));
    engine.Frame(0.016f);
    EXPECT_EQ(Journal(), (Lines{"x.Awake"})) << "a disabled component gets neither Start nor Update";
    probe->SetEnabled(true);
    engine.Frame(0.016f);
    // The Start that the earlier frame skipped is not lost; it comes before the first Update after
    // enabling.
    EXPECT_EQ(Journal(), (Lines{"x.Awake", "x.OnEnable", "x.Start", "x.Update"}));
}

TEST_F(LifecycleTest, DestroyIsDeferredToTheEndOfTheFrameAndRefsThenTestFalse) {
    GameObject* parent = scene.CreateGameObject("p");
    GameObject* child = scene.CreateGameObject("c", &parent->transform());
    parent->AddComponent<Probe>();
    Probe* childProbe = child->AddComponent<Probe>();
    Ref<GameObject> parentRef(parent);
    Ref<Probe> probeRef(childProbe);
    engine.Frame(0.016f);
    Journal().clear();

    Destroy(parent);
    EXPECT_TRUE(parentRef) << "still there until the end of the frame";
    EXPECT_EQ(scene.FindObjectOfType<Probe>(), nullptr) << "but no longer found";
    engine.Frame(0.016f);
    // No Update lines: objects marked by Destroy are skipped in the frame that removes them. Each
    // object is disabled and destroyed before its child's turn comes.
    EXPECT_EQ(Journal(), (Lines{"p.OnDisable", "p.OnDestroy", "c.OnDisable", "c.OnDestroy"}));
    EXPECT_FALSE(parentRef);
    EXPECT_FALSE(probeRef);
    EXPECT_EQ(probeRef.Get(), nullptr);
    EXPECT_THROW(probeRef->Update(), MissingReferenceError);
    EXPECT_EQ(scene.objectCount(), 0u);
}

TEST_F(LifecycleTest, ReusedSlotDoesNotAnswerForItsOldTenant) {
    GameObject* first = scene.CreateGameObject("first");
    Ref<GameObject> stale(first);
    Destroy(first);
    engine.Frame(0.016f);
    GameObject* second = scene.CreateGameObject("second");
    // Without the reused slot the next check would prove little: the stale ref must fail although
    // its slot is occupied again.
    EXPECT_EQ(second->Id().slot, stale.Id().slot) << "the slot is reused";
    EXPECT_FALSE(stale);
}

TEST_F(LifecycleTest, ExceptionInAHookIsLoggedAndTheFrameGoesOn) {
    auto* bad = scene.CreateGameObject("bad")->AddComponent<Probe>();
    bad->throwInUpdate = true;
    // Created after the throwing probe, so its Update has to run after the exception for its line
    // to be last.
    scene.CreateGameObject("good")->AddComponent<Probe>();
    const auto before = CaughtErrorCount();
    engine.Frame(0.016f);
    EXPECT_EQ(CaughtErrorCount(), before + 1);
    EXPECT_EQ(Journal().back(), "good.Update");
}

TEST_F(LifecycleTest, ApplicationQuitReachesLiveComponentsOnce) {
    auto* q = scene.CreateGameObject("q")->AddComponent<Quitter>();
    engine.ApplicationQuit();
    engine.ApplicationQuit();
    EXPECT_EQ(q->calls, 1);
}

}  // namespace
}  // namespace jw::test
