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
    GameObject& again = TemplateLibrary::Get().Load("nested/shelf");
    EXPECT_EQ(again.name(), "Shelf");
    EXPECT_TRUE(TemplateLibrary::Get().IsLoaded("crate")) << "the shelf refers to the crate and loaded it anew";
}

TEST_F(TemplateTest, CloningATemplateRemapsReferencesInsideItAndKeepsThoseOutside) {
    GameObject& crate = TemplateLibrary::Get().Load("crate");
    GameObject& copy = Instantiate(crate);
    ASSERT_EQ(&copy.scene(), &scene);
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

TEST_F(TemplateTest, BadTemplateNamesAreRefusedBeforeAnyFileIsTouched) {
    for (const char* name : {"", "../secret", "/etc/passwd", "a//b", "a/", "./a", "a b", "a\\b", "levels/.."}) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(TemplateLibrary::IsValidName(name));
        EXPECT_THROW(TemplateLibrary::Get().Load(name), assets::LoadError);
    }
    for (const char* name : {"letters/A", "levels/drop/level_01", "fx/merge-burst.v2"}) EXPECT_TRUE(TemplateLibrary::IsValidName(name));
}

TEST_F(TemplateTest, ATemplateFileHoldsExactlyOneObject) {
    Scene& dormant = engine.scenes().CreateDormantScene("t");
    EXPECT_THROW(assets::SceneFile::LoadTemplateText(dormant, R"({"objects": [{"name": "A"}]})", "t.json"), assets::LoadError);
    EXPECT_THROW(assets::SceneFile::LoadTemplateText(dormant, R"({"object": [{"name": "A"}]})", "t.json"), assets::LoadError);
    EXPECT_EQ(assets::SceneFile::LoadTemplateText(dormant, R"({"object": {"name": "A"}})", "t.json").name(), "A");
}

}  // namespace
}  // namespace jw::test
