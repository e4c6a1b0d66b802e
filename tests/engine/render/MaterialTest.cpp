/*
 * Exercises the path from named assets to the render list. Materials come from the asset registry
 * by name and are shared between renderers; meshes are shared too, until a skinned renderer asks
 * for its own copy. The list tests change a component, call Collect on the render service and read
 * lastList(), which shows only what held at that Collect.
 */
#include <gtest/gtest.h>

#include "RenderFixture.h"
#include "TestMeshes.h"
#include "engine/assets/AssetRegistry.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderModule.h"
#include "engine/render/RenderService.h"
#include "engine/render/SkinnedMeshRenderer.h"

namespace jw::render::testing {
namespace {

class MaterialTest : public RenderFixture {
protected:
    // The registry is reached through a static Get(), and the fixture is constructed anew for each
    // test, so registration runs once per test and must tolerate being repeated.
    MaterialTest() { RegisterRenderAssets(assets::AssetRegistry::Get()); }
    std::shared_ptr<Material> Named(const std::string& name) {
        return assets::AssetRegistry::Get().Find<Material>(name);
    }
};

TEST_F(MaterialTest, NamedMaterialsAreSharedAndColourOverridesStayOnTheRenderer) {
    auto red = Named("jelly_ff0000");
    ASSERT_NE(red, nullptr);
    EXPECT_EQ(red, Named("jelly_ff0000"));
    EXPECT_EQ(red->model(), ShadingModel::Jelly);
    EXPECT_EQ(red->color(), glm::vec4(1, 0, 0, 1));
    // The last two hex digits are alpha: 80 is 128, hence 128 / 255. The six-digit name above
    // comes out opaque.
    EXPECT_EQ(Named("seethrough_00ff0080")->color(), glm::vec4(0, 1, 0, 128.0f / 255.0f));
    EXPECT_TRUE(Named("closedcell")->transparent());
    // An unknown model name gives null, whereas a known model with a malformed colour, here five
    // digits, throws.
    EXPECT_EQ(Named("chrome"), nullptr);
    EXPECT_THROW(Named("jelly_12345"), std::invalid_argument);

    auto* a = Make("A")->AddComponent<MeshRenderer>();
    auto* b = Make("B")->AddComponent<MeshRenderer>();
    a->SetMaterial(red);
    b->SetMaterial(red);
    b->SetColor({0, 0, 1, 1});
    EXPECT_EQ(a->color(), glm::vec4(1, 0, 0, 1));
    EXPECT_EQ(b->color(), glm::vec4(0, 0, 1, 1));
    EXPECT_EQ(red->color(), glm::vec4(1, 0, 0, 1)) << "the shared material is untouched";
    b->ClearColor();
    // After ClearColor the renderer reports the material's red again, so the override hides the
    // material's colour rather than replacing it.
    EXPECT_EQ(b->color(), glm::vec4(1, 0, 0, 1));
}

TEST_F(MaterialTest, SkinIsAPrivateCopyOfTheSharedMesh) {
    auto mesh = std::make_shared<const MeshData>(RoundedBox({0.5f, 0.5f, 0.2f}, 0.1f, 4));
    auto* first = Make("A")->AddComponent<SkinnedMeshRenderer>();
    auto* second = Make("A (clone)")->AddComponent<SkinnedMeshRenderer>();
    first->SetSharedMesh(mesh);
    second->SetSharedMesh(mesh);
    EXPECT_EQ(first->sharedMesh(), second->sharedMesh()) << "same grade, same mesh";

    DynamicMesh& skin = first->Skin();
    // Taken before the edit: Edit() followed by MarkDirty() must raise the version, which is how a
    // change of vertices can be noticed without comparing them.
    const auto version = skin.version();
    skin.Edit().positions[0] += glm::vec3(0, 1, 0);
    first->MarkDirty();
    EXPECT_GT(skin.version(), version);
    EXPECT_NE(skin.data().positions[0], mesh->positions[0]);
    EXPECT_EQ(first->sharedMesh()->positions[0], mesh->positions[0]) << "the shared mesh never moves";

    auto& service = engine.Service<RenderService>();
    service.Collect(CameraView{});
    const auto& draws = service.lastList().meshes;
    ASSERT_EQ(draws.size(), 2u);
    // Only the first renderer asked for a Skin(), so it alone draws through dynamicMesh. The
    // comparison by address also shows that the list refers to the component's own skin and not to
    // a copy.
    EXPECT_EQ(draws[0].dynamicMesh, &skin);
    EXPECT_EQ(draws[1].mesh, mesh) << "an undeformed letter draws the shared mesh";
    EXPECT_TRUE(draws[0].contactShadow);

    // A new shared mesh starts the skin again from it.
    auto other = std::make_shared<const MeshData>(RoundedBox({0.3f, 0.5f, 0.2f}, 0.1f, 2));
    // The two boxes are built with different detail, 4 and 2, so the vertex count can tell a
    // renewed skin from a stale one.
    first->SetSharedMesh(other);
    EXPECT_EQ(first->Skin().data().positions.size(), other->positions.size());
}

TEST_F(MaterialTest, MeshRendererDrawsItsFiltersMeshOnlyWhenLive) {
    auto mesh = std::make_shared<const MeshData>(RoundedBox({1, 1, 1}, 0.1f, 2));
    GameObject* cell = Make("Cell");
    auto* filter = cell->AddComponent<MeshFilter>();
    auto* renderer = cell->AddComponent<MeshRenderer>();
    auto& service = engine.Service<RenderService>();

    // Collecting with an empty filter must skip the renderer, not fail on the missing mesh.
    service.Collect(CameraView{});
    EXPECT_TRUE(service.lastList().meshes.empty()) << "no mesh in the filter yet";
    filter->SetSharedMesh(mesh);
    service.Collect(CameraView{});
    ASSERT_EQ(service.lastList().meshes.size(), 1u);
    EXPECT_EQ(service.lastList().meshes[0].mesh, mesh);
    renderer->SetEnabled(false);
    service.Collect(CameraView{});
    EXPECT_TRUE(service.lastList().meshes.empty());
    renderer->SetEnabled(true);
    // The renderer is enabled again by now, so the empty list below can only come from the
    // inactive object.
    cell->SetActive(false);
    service.Collect(CameraView{});
    EXPECT_TRUE(service.lastList().meshes.empty());
}

}  // namespace
}  // namespace jw::render::testing
