/*
 * Builds live scenes from JSON text and checks what comes out: the object tree, reflected field
 * values, references, shared assets and the order of the wake-up hooks. One fixture loads a
 * prepared file or inline text straight into its scene; the other points the content directory at
 * a scratch folder and goes through the scene manager and the build list. Refused files are judged
 * by the file and field that the LoadError names and by which scenes remain afterwards. The last
 * test prints a loaded scene, loads that text into a second scene and expects the same printout.
 */
#include <fstream>

#include <glm/gtc/epsilon.hpp>
#include <nlohmann/json.hpp>

#include "LoaderFixture.h"
#include "engine/assets/BuildList.h"
#include "engine/assets/LoadError.h"
#include "engine/assets/SceneDump.h"
#include "engine/core/Paths.h"

namespace jw::test {
namespace {

using assets::SceneFile;

// Allows 1e-4 per component, because values that pass through rotation maths rarely come out
// exact. Vectors copied straight into fields are compared with == further down.
bool Near(const glm::vec3& a, const glm::vec3& b) { return glm::all(glm::epsilonEqual(a, b, 1e-4f)); }

class SceneLoadTest : public LoaderFixture {};

TEST_F(SceneLoadTest, BuildsHierarchyFieldsReferencesAndAssetsFromAFile) {
    const auto roots = SceneFile::Load(scene, (DataDir() / "everything.json").string());
    ASSERT_EQ(roots.size(), 2u);
    GameObject& world = *roots[0];
    GameObject& hud = *roots[1];
    EXPECT_EQ(world.name(), "World");
    EXPECT_EQ(world.tag(), "Level");
    EXPECT_EQ(world.layer(), 6);
    EXPECT_TRUE(Near(world.transform().localPosition(), {1, 2, 3}));
    EXPECT_TRUE(Near(world.transform().localScale(), {2, 2, 2}));
    // A quarter turn about y takes (0, 0, 1) to (sin 90, 0, cos 90) = (1, 0, 0), so this pins both
    // the unit, degrees, and the direction of the turn.
    EXPECT_TRUE(Near(world.transform().forward(), {1, 0, 0})) << "euler [0, 90, 0] turns forward to +x";
    EXPECT_EQ(hud.tag(), "Untagged");
    EXPECT_EQ(hud.layer(), 0);

    GameObject* goal = scene.Find("World/Arena/Goal");
    // Off is inactive in the file, so this lookup also shows that Find reaches inactive objects.
    GameObject* off = scene.Find("World/Arena/Off");
    ASSERT_TRUE(goal && off);
    EXPECT_EQ(world.transform().GetChild(0)->GetChild(0), &goal->transform()) << "children keep file order";
    EXPECT_FALSE(off->activeSelf());
    // The object's active flag and the component's enabled flag are separate switches, and the
    // file can clear each of them.
    EXPECT_FALSE(off->GetComponent<Marker>()->enabled());
    EXPECT_EQ(goal->GetComponent<Marker>()->value, 11);

    const Everything& e = *world.GetComponent<Everything>();
    EXPECT_TRUE(e.flag);
    EXPECT_EQ(e.count, -42);
    EXPECT_FLOAT_EQ(e.ratio, 0.25f);
    EXPECT_EQ(e.label, "hello");
    EXPECT_EQ(e.v2, glm::vec2(1, 2));
    EXPECT_EQ(e.v3, glm::vec3(1, 2, 3));
    EXPECT_EQ(e.v4, glm::vec4(1, 2, 3, 4));
    EXPECT_TRUE(Near(e.rot * glm::vec3(0, 0, 1), {1, 0, 0})) << "quaternions are written [x, y, z, w]";
    // Rotating a vector by a quaternion assumes unit length; any other length would distort the
    // result.
    EXPECT_NEAR(glm::length(e.rot), 1.0f, 1e-6f);
    EXPECT_EQ(e.mood, Mood::Sleepy);
    EXPECT_EQ(e.target.Get(), goal);
    EXPECT_EQ(e.marker.Get(), goal->GetComponent<Marker>())
        << "a component reference takes the object's first of its type";

    auto& registry = assets::AssetRegistry::Get();
    EXPECT_EQ(e.mesh.Get(), registry.Find<TestMesh>("cube").get()) << "assets are shared, not copied";
    EXPECT_EQ(e.mesh.name(), "cube");
    ASSERT_TRUE(e.clip);
    EXPECT_EQ(e.clip->label, "tone_a") << "built by the kind's provider";
    // This lookup comes after the load has already filled e.clip. A second build would carry the
    // same label, so only the address can tell the two apart.
    EXPECT_EQ(registry.Find<TestClip>("tone_a").get(), e.clip.Get()) << "a provided asset is built once";

    EXPECT_EQ(e.numbers, (std::vector<int>{5, 6, 7}));
    EXPECT_EQ(e.words, (std::vector<std::string>{"one", "two"}));
    ASSERT_EQ(e.targets.size(), 3u);
    EXPECT_EQ(e.targets[0].Get(), &hud);
    EXPECT_FALSE(e.targets[1]) << "null leaves a reference unset";
    EXPECT_EQ(e.targets[2].Get(), scene.Find("World/Arena"));
    ASSERT_EQ(e.meshes.size(), 2u);
    EXPECT_EQ(e.meshes[0]->label, "sphere");
    // The empty row has to survive as an element of its own; dropping it would move {3} from index
    // 2 to index 1.
    EXPECT_EQ(e.grid, (std::vector<std::vector<float>>{{1, 2}, {}, {3}}));
    EXPECT_EQ(e.stat.hp, 99);
    EXPECT_FLOAT_EQ(e.stat.speed, 1.5f) << "a member the file leaves out keeps its default";
    EXPECT_EQ(e.stat.tags, std::vector<int>{1});
    EXPECT_EQ(e.stat.buddy.Get(), &hud);
    ASSERT_EQ(e.stats.size(), 2u);
    EXPECT_FLOAT_EQ(e.stats[0].speed, 4.0f);
    EXPECT_EQ(e.stats[0].hp, 10);
    EXPECT_EQ(e.stats[1].buddy.Get(), &world);

    const Everything& h = *hud.GetComponent<Everything>();
    EXPECT_EQ(h.count, 3);
    EXPECT_EQ(h.label, "default");
    ASSERT_TRUE(h.target);
    EXPECT_TRUE(h.target->scene().isDormant()) << "a template lives in a dormant scene";
    EXPECT_EQ(h.target->name(), "Crate");
    EXPECT_EQ(h.targets.at(0).Get(), h.target.Get());
    // The second target is another template, whose own target leads to the crate by a different
    // route than the HUD's. Both routes must end at the same object.
    const Everything& shelf = *h.targets.at(1)->GetComponent<Everything>();
    EXPECT_EQ(shelf.target.Get(), h.target.Get()) << "every reference to a template shares one root";
}

TEST_F(SceneLoadTest, HooksRunDepthFirstInFileOrderOnlyOnceEverythingIsBuilt) {
    // R1's first Witness names R2/Late, which comes last in the file. Its Awake can report peer=5
    // only if that object, its Marker and the Marker's value are all in place before the first
    // hook runs.
    Load(R"({"objects": [
        {"name": "R1", "components": [{"type": "Witness", "fields": {"peer": "R2/Late"}}, {"type": "Witness"}],
         "children": [
            {"name": "C1", "components": [{"type": "Witness"}, {"type": "Witness", "enabled": false}]},
            {"name": "Sleeping", "active": false, "components": [{"type": "Witness"}]}]},
        {"name": "R2", "components": [{"type": "Witness"}],
         "children": [{"name": "Late", "components": [{"type": "Marker", "fields": {"value": 5}}]}]}]})");
    // Each component gets Awake and then OnEnable before the next one starts. C1's second Witness
    // is disabled, so it has Awake alone, and the inactive Sleeping adds nothing: four entries for
    // R1, three for C1 and two for R2.
    EXPECT_EQ(Journal(), (std::vector<std::string>{"R1.Awake peer=5", "R1.OnEnable", "R1.Awake", "R1.OnEnable",
                                                   "C1.Awake", "C1.OnEnable", "C1.Awake", "R2.Awake", "R2.OnEnable"}));
}

// A content folder of its own, for what goes through the scene manager and the build list.
class ContentFolderTest : public LoaderFixture {
protected:
    // Both members are initialised before the body runs, so the old content directory is already
    // recorded when SetContentDir replaces it.
    ContentFolderTest() : _saved(Paths::ContentDir()) {
        std::filesystem::create_directories(_dir / "scenes");
        Paths::SetContentDir(_dir);
    }
    ~ContentFolderTest() override {
        // The content directory is static state that outlives the fixture, so later tests would
        // otherwise look in a folder that has been removed.
        Paths::SetContentDir(_saved);
        std::filesystem::remove_all(_dir);
    }
    // The temporary stream closes at the end of the statement, so the text is on disk before the
    // next line reads it. The parent folder must exist already, since a stream does not create
    // one.
    void Write(const std::string& rel, const std::string& text) { std::ofstream(_dir / rel) << text; }

    std::filesystem::path _saved;
    std::filesystem::path _dir = Paths::DataDir() / "content";
};

TEST_F(ContentFolderTest, BuildListScenesLoadByIndexAndAreActiveWhileTheyWake) {
    // The list has to be written before UseAsSceneLoader, which reads it. Its entries are paths
    // relative to the content folder.
    Write("scenes/build.json", R"({"scenes": ["scenes/menu.json", "scenes/play.json"]})");
    Write("scenes/menu.json", R"({"objects": [{"name": "Menu"}]})");
    Write("scenes/play.json", R"({"objects": [{"name": "Play", "components": [{"type": "Witness"}]}]})");
    ASSERT_TRUE(SceneFile::UseAsSceneLoader(engine));
    EXPECT_EQ(engine.scenes().buildList(), (std::vector<std::string>{"scenes/menu.json", "scenes/play.json"}));

    // Indices count from zero in list order, so 1 is play.json.
    Scene& play = engine.scenes().LoadSceneNow(1);
    EXPECT_EQ(&engine.scenes().activeScene(), &play);
    EXPECT_EQ(play.buildIndex(), 1);
    ASSERT_NE(play.Find("Play"), nullptr);
    EXPECT_EQ(Journal(), (std::vector<std::string>{"Play.Awake", "Play.OnEnable"}))
        << "Awake already sees its scene as the active one";
}

TEST_F(ContentFolderTest, AFailedSceneLoadLeavesNoSceneBehindButKeepsTemplatesItLoaded) {
    // The library is shared by the whole process. From here on it finds template/box in the
    // templates folder below the content folder, where the next lines put it.
    assets::TemplateLibrary::Get().SetDirectory({});
    std::filesystem::create_directories(_dir / "templates");
    Write("templates/box.json", R"({"object": {"name": "Box"}})");
    // An empty list is valid, and a scene can still be loaded by path without being on it.
    Write("scenes/build.json", R"({"scenes": []})");
    ASSERT_TRUE(SceneFile::UseAsSceneLoader(engine));
    // One load does both things: target brings in the box template, while numbers holds a string
    // where a list belongs and makes the load fail.
    Write("scenes/bad.json", R"({"objects": [{"name": "A", "components": [
        {"type": "Everything", "fields": {"target": "asset:template/box", "numbers": "many"}}]}]})");
    const auto before = engine.scenes().scenes().size();
    Scene* active = &engine.scenes().activeScene();
    try {
        engine.scenes().LoadScenePathNow("scenes/bad.json");
        FAIL() << "loaded a bad scene";
    } catch (const assets::LoadError& e) {
        EXPECT_EQ(e.where().file, "content/scenes/bad.json");
        EXPECT_EQ(e.where().field, "numbers");
    }
    // The half-built scene is gone again, while the scene holding box stays because the library
    // keeps the template.
    EXPECT_EQ(engine.scenes().scenes().size(), before + 1) << "only the template's dormant scene stays";
    EXPECT_TRUE(engine.scenes().scenes().back()->isDormant());
    EXPECT_EQ(&engine.scenes().activeScene(), active);
}

TEST_F(ContentFolderTest, ABadBuildListIsRefusedWithTheEntryNamed) {
    Write("scenes/build.json", R"({"scenes": ["scenes/menu.json", "scenes/gone.json"]})");
    Write("scenes/menu.json", R"({"objects": []})");
    try {
        assets::BuildList::Read("scenes/build.json");
        FAIL() << "accepted a build list naming a missing scene";
    } catch (const assets::LoadError& e) {
        EXPECT_EQ(e.where().file, "content/scenes/build.json");
        EXPECT_EQ(e.where().field, "scenes[1]");
    }
    // The same bad list that makes Read throw is reported here as false. The valid first entry is
    // not kept either, so the build list is taken whole or not at all.
    EXPECT_FALSE(SceneFile::UseAsSceneLoader(engine));
    EXPECT_TRUE(engine.scenes().buildList().empty());
}

TEST_F(SceneLoadTest, APrintedSceneLoadsBackToTheSameScene) {
    SceneFile::Load(scene, (DataDir() / "everything.json").string());
    const std::string first = assets::SceneDump::Scene(scene);
    Scene& again = engine.scenes().CreateScene("again");
    SceneFile::LoadText(again, first, "dump.json");
    // Comparing the text covers the whole scene at once, including fields not checked one by one,
    // and relies on equal scenes printing identically.
    EXPECT_EQ(assets::SceneDump::Scene(again), first);

    const auto fields =
        nlohmann::json::parse(assets::SceneDump::Component(*scene.Find("World")->GetComponent<Everything>()))["fields"];
    EXPECT_EQ(fields["target"], "World/Arena/Goal");
    EXPECT_EQ(fields["mesh"], "asset:testmesh/cube");
    // 0.25 is exact in binary, so the float prints and parses back without rounding.
    EXPECT_EQ(fields["ratio"], 0.25);
    // The unset reference keeps its slot as null, so the elements after it keep their indices.
    EXPECT_TRUE(fields["targets"][1].is_null());
    const auto hud = nlohmann::json::parse(assets::SceneDump::Object(*scene.Find("Hud")));
    // A reference to a template root prints as its asset name, whereas one to an object in the
    // scene prints as a path.
    EXPECT_EQ(hud["components"][0]["fields"]["target"], "asset:template/crate");
}

}  // namespace
}  // namespace jw::test
