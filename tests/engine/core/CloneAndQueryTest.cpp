/*
 * Checks how objects are copied, found and kept when their scene is unloaded. Each test builds a
 * small hierarchy in the scene of a new engine and hangs probes on it, whose fields hold
 * references and labels. Probes also record their lifecycle calls in a journal that outlives a
 * single test, so it is emptied before each test and again once a template has been built.
 */
#include <gtest/gtest.h>

#include "Probe.h"
#include "engine/core/Engine.h"
#include "engine/core/ObjectApi.h"
#include "engine/core/Scene.h"

namespace jw::test {
namespace {

class CloneAndQueryTest : public ::testing::Test {
protected:
    void SetUp() override { Journal().clear(); }
    Engine engine;
    // Has to follow `engine`, since members are initialised in order of declaration and this one
    // is created through it.
    Scene& scene = engine.scenes().CreateScene("test");
};

TEST_F(CloneAndQueryTest, CloneRemapsReferencesInsideTheCopyAndKeepsOutsideOnes) {
    GameObject* outside = scene.CreateGameObject("outside");
    GameObject* root = scene.CreateGameObject("template");
    GameObject* child = scene.CreateGameObject("child", &root->transform());
    auto* rootProbe = root->AddComponent<Probe>();
    auto* childProbe = child->AddComponent<Probe>();
    rootProbe->other = child;
    rootProbe->otherProbe = childProbe;
    // Mixes a reference into the copied tree with one out of it, so the remapping is decided for
    // each element and not for the list as a whole.
    rootProbe->list = {Ref<GameObject>(child), Ref<GameObject>(outside)};
    rootProbe->number = 7;
    childProbe->other = outside;
    root->transform().SetLocalPosition({1, 2, 3});

    GameObject& copy = Instantiate(*root, nullptr, glm::vec3(10, 0, 0));
    auto* copyProbe = copy.GetComponent<Probe>();
    GameObject* copyChild = &copy.transform().GetChild(0)->gameObject();
    ASSERT_NE(copyProbe, rootProbe);
    EXPECT_EQ(copyProbe->number, 7);
    EXPECT_EQ(copyProbe->other.Get(), copyChild);
    EXPECT_EQ(copyProbe->otherProbe.Get(), copyChild->GetComponent<Probe>());
    ASSERT_EQ(copyProbe->list.size(), 2u);
    EXPECT_EQ(copyProbe->list[0].Get(), copyChild);
    EXPECT_EQ(copyProbe->list[1].Get(), outside);
    EXPECT_EQ(copyChild->GetComponent<Probe>()->other.Get(), outside);
    // The position passed to Instantiate replaces the template's own (1, 2, 3) and is not added to
    // it.
    EXPECT_EQ(copy.transform().position(), glm::vec3(10, 0, 0));
    EXPECT_EQ(rootProbe->other.Get(), child) << "the original is untouched";
}

TEST_F(CloneAndQueryTest, CloneIsAwokenDepthFirstOnceComplete) {
    GameObject* root = scene.CreateGameObject("t");
    // The child gets its probe before the root does, so the expected order, root first, can come
    // only from the hierarchy and not from the order of creation. Each object is awoken and
    // enabled before its child is reached.
    scene.CreateGameObject("t1", &root->transform())->AddComponent<Probe>()->label = "t1";
    root->AddComponent<Probe>()->label = "t";
    Journal().clear();
    GameObject& copy = Instantiate(*root);
    EXPECT_EQ(Journal(), (std::vector<std::string>{"t.Awake", "t.OnEnable", "t1.Awake", "t1.OnEnable"}));
    EXPECT_EQ(copy.name(), "t");
}

TEST_F(CloneAndQueryTest, CloneOfAnInactiveTemplateStaysAsleep) {
    GameObject* root = scene.CreateGameObject("t");
    root->SetActive(false);
    root->AddComponent<Probe>();
    Journal().clear();
    GameObject& copy = Instantiate(*root);
    // The copy takes over the inactive flag, so neither Awake nor OnEnable reaches the journal.
    EXPECT_FALSE(copy.activeSelf());
    EXPECT_TRUE(Journal().empty());
}

TEST_F(CloneAndQueryTest, QueriesSkipInactiveUnlessAskedAndFollowHierarchyOrder) {
    GameObject* a = scene.CreateGameObject("a");
    GameObject* a1 = scene.CreateGameObject("a1", &a->transform());
    GameObject* a2 = scene.CreateGameObject("a2", &a->transform());
    GameObject* b = scene.CreateGameObject("b");
    for (GameObject* go : {a, a1, a2, b}) go->AddComponent<Probe>()->label = go->name();
    a1->SetActive(false);

    auto labels = [](const std::vector<Probe*>& probes) {
        std::vector<std::string> out;
        for (auto* p : probes) out.push_back(p->label);
        return out;
    };
    EXPECT_EQ(labels(scene.FindObjectsOfType<Probe>()), (std::vector<std::string>{"a", "a2", "b"}));
    EXPECT_EQ(labels(scene.FindObjectsOfType<Probe>(true)), (std::vector<std::string>{"a", "a1", "a2", "b"}));
    EXPECT_EQ(labels(a->GetComponentsInChildren<Probe>()), (std::vector<std::string>{"a", "a2"}));
    EXPECT_EQ(labels(a->GetComponentsInChildren<Probe>(true)), (std::vector<std::string>{"a", "a1", "a2"}));
    // The search starts at the object itself, so each finds its own probe before the parent's. The
    // flag is needed here because `a1` is inactive.
    EXPECT_EQ(a1->GetComponentInParent<Probe>(true)->label, "a1");
    EXPECT_EQ(a2->GetComponentInParent<Probe>()->label, "a2");
    EXPECT_EQ(scene.Find("a/a2"), a2);
    // Switching off the parent hides `a2` as well, although its own flag is still on, which leaves
    // `b` as the first match.
    a->SetActive(false);
    EXPECT_EQ(scene.FindObjectOfType<Probe>()->label, "b");
    EXPECT_EQ(scene.FindObjectOfType<Probe>(true)->label, "a");
}

TEST_F(CloneAndQueryTest, ObjectsMarkedToSurviveOutliveTheirScene) {
    GameObject* keeper = scene.CreateGameObject("keeper");
    keeper->AddComponent<Probe>();
    GameObject* child = scene.CreateGameObject("child", &keeper->transform());
    DontDestroyOnLoad(*child);  // the whole root goes
    engine.scenes().UnloadScene(scene);
    // The call was made on the child, yet its root is what is checked: it now belongs to the
    // persistent scene, with its probe still active.
    EXPECT_EQ(&keeper->scene(), &engine.scenes().persistentScene());
    EXPECT_TRUE(keeper->GetComponent<Probe>()->isActiveAndEnabled());
}

}  // namespace
}  // namespace jw::test
