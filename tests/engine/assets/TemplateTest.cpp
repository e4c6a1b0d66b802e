/*
 * Loads templates, single-object files kept in dormant scenes, and checks how they are shared,
 * cloned and refused. The library hands out one root per name, and references in other files lead
 * to that same root. Instantiate copies it into the live scene, where the copy wakes. Failure
 * depends on the route: asking the library directly throws, while a file that refers to a bad
 * template still loads with that reference unset.
 */
#include "LoaderFixture.h"
#include "engine/assets/LoadError.h"
#include "engine/core/ObjectApi.h"

namespace jw::test {
namespace {

using assets::TemplateLibrary;

class TemplateTest : public LoaderFixture {};

TEST_F(TemplateTest, ATemplateIsLoadedOnceIntoADormantSceneAndNeverWakes) {
    GameObject& crate = TemplateLibrary::Get().Load("crate");
    EXPECT_EQ(&TemplateLibrary::Get().Load("crate"), &crate);
    EXPECT_TRUE(crate.scene().isDormant());
    EXPECT_EQ(crate.tag(), "breakable");
    EXPECT_EQ(crate.layer(), 6);
    EXPECT_FALSE(crate.GetComponent<Everything>()->isActiveAndEnabled());
    EXPECT_EQ(TemplateLibrary::Get().NameOf(crate), "crate");

    // Once its scene is gone the template loads again rather than answering with a dead object.
    engine.scenes().UnloadScene(crate.scene());
    // The crate reference dangles once its scene is unloaded, so nothing below may use it. Loading
    // the shelf is enough to bring the crate back.
    GameObject& again = TemplateLibrary::Get().Load("nested/shelf");
    EXPECT_EQ(again.name(), "Shelf");
    EXPECT_TRUE(TemplateLibrary::Get().IsLoaded("crate")) << "the shelf refers to the crate and loaded it anew";
}

TEST_F(TemplateTest, CloningATemplateRemapsReferencesInsideItAndKeepsThoseOutside) {
    GameObject& crate = TemplateLibrary::Get().Load("crate");
    GameObject& copy = Instantiate(crate);
    ASSERT_EQ(&copy.scene(), &scene);
    // This is the copy's own lid. Had remapping failed, the references below would still point at
    // the template's lid and the addresses would differ.
    GameObject& lid = copy.transform().GetChild(0)->gameObject();
    const Everything& e = *copy.GetComponent<Everything>();
    EXPECT_EQ(e.target.Get(), &lid);
    EXPECT_EQ(e.marker.Get(), lid.GetComponent<Marker>());
    ASSERT_EQ(e.targets.size(), 2u);
    EXPECT_EQ(e.targets[0].Get(), &copy);
    EXPECT_EQ(e.targets[1].Get(), &lid);
    EXPECT_EQ(e.stat.buddy.Get(), &lid) << "references in nested structs are remapped too";
    EXPECT_EQ(e.mesh.Get(), crate.GetComponent<Everything>()->mesh.Get()) << "the asset is shared, not copied";
    EXPECT_EQ(lid.GetComponent<Marker>()->value, 7);
    EXPECT_TRUE(e.isActiveAndEnabled()) << "the copy wakes in a live scene";

    GameObject& shelf = Instantiate(TemplateLibrary::Get().Load("nested/shelf"));
    const Everything& s = *shelf.GetComponent<Everything>();
    EXPECT_EQ(s.target.Get(), &crate) << "a reference to another template stays on the shared root";
    EXPECT_EQ(s.marker.Get(), shelf.transform().GetChild(0)->gameObject().GetComponent<Marker>());
}

TEST_F(TemplateTest, ABrokenTemplateIsRefusedAndLeftUnsetWhileTheFileReferringToItLoads) {
    const auto scenesBefore = engine.scenes().scenes().size();
    const auto roots = Load(R"({"objects": [{"name": "Levels", "components": [{"type": "Everything",
        "fields": {"targets": ["asset:template/broken", "asset:template/crate", "asset:template/loop_a"]}}]}]})");
    const Everything& e = *roots.at(0)->GetComponent<Everything>();
    ASSERT_EQ(e.targets.size(), 3u);
    EXPECT_FALSE(e.targets[0]) << "the bad level is refused";
    EXPECT_EQ(e.targets[1].Get(), &TemplateLibrary::Get().Load("crate")) << "and the others still load";
    EXPECT_FALSE(TemplateLibrary::Get().IsLoaded("broken"));
    // A refusal is not remembered as a loaded template, so asking again by name fails again, this
    // time with an exception.
    EXPECT_THROW(TemplateLibrary::Get().Load("broken"), assets::LoadError);

    // loop_a refers to loop_b, which refers back to loop_a: loop_b is the one refused.
    ASSERT_TRUE(e.targets[2]);
    EXPECT_FALSE(e.targets[2]->GetComponent<Everything>()->target);
    // Four templates were tried, but the refused broken and loop_b leave no scene behind.
    EXPECT_EQ(engine.scenes().scenes().size(), scenesBefore + 2) << "dormant scenes for crate and loop_a only";
}

TEST_F(TemplateTest, BadTemplateNamesAreRefusedBeforeAnyFileIsTouched) {
    // Empty segments, dot segments, spaces, backslashes and absolute paths are all refused. A dot
    // inside a segment is fine, as merge-burst.v2 shows below, but a segment that is just dots is
    // not.
    for (const char* name : {"", "../secret", "/etc/passwd", "a//b", "a/", "./a", "a b", "a\\b", "levels/.."}) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(TemplateLibrary::IsValidName(name));
        EXPECT_THROW(TemplateLibrary::Get().Load(name), assets::LoadError);
    }
    for (const char* name : {"letters/A", "levels/drop/level_01", "fx/merge-burst.v2"})
        EXPECT_TRUE(TemplateLibrary::IsValidName(name));
}

TEST_F(TemplateTest, ATemplateFileHoldsExactlyOneObject) {
    Scene& dormant = engine.scenes().CreateDormantScene("t");
    // The plural key belongs to scene files, so it is refused even when the list holds exactly one
    // object.
    EXPECT_THROW(assets::SceneFile::LoadTemplateText(dormant, R"({"objects": [{"name": "A"}]})", "t.json"),
                 assets::LoadError);
    // The key is right here, but its value is a list instead of an object.
    EXPECT_THROW(assets::SceneFile::LoadTemplateText(dormant, R"({"object": [{"name": "A"}]})", "t.json"),
                 assets::LoadError);
    // The two refusals above used this same dormant scene, and it still accepts a good template.
    EXPECT_EQ(assets::SceneFile::LoadTemplateText(dormant, R"({"object": {"name": "A"}})", "t.json").name(), "A");
}

}  // namespace
}  // namespace jw::test
