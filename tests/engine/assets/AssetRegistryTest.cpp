/*
 * Checks that the registry hands out one shared object per kind and name, whether it was
 * registered directly or built by a provider. The provider counts its calls, which shows when a
 * lookup is answered without building.
 */
#include <gtest/gtest.h>

#include "FixtureTypes.h"

namespace jw::test {
namespace {

using assets::AssetRegistry;

TEST(AssetRegistryTest, RegisteredAndProvidedAssetsAreSharedByKindAndName) {
    Engine engine;
    AssetRegistry& registry = AssetRegistry::Get();
    int builds = 0;
    registry.RegisterProvider(TestClip::kAssetKind, [&](const std::string& name) -> std::shared_ptr<void> {
        ++builds;
        return name == "missing" ? nullptr : std::make_shared<TestClip>(TestClip{name});
    });
    auto cube = std::make_shared<const TestMesh>(TestMesh{"cube"});
    registry.Register("cube", cube);

    EXPECT_EQ(registry.Find<const TestMesh>("cube"), cube);
    EXPECT_EQ(registry.Find<TestMesh>("sphere"), nullptr) << "no provider for meshes";

    auto a = registry.Find<TestClip>("a");
    EXPECT_EQ(registry.Find<TestClip>("a"), a);
    EXPECT_EQ(registry.Find<TestMesh>("a"), nullptr) << "kinds do not mix";
    EXPECT_EQ(builds, 1) << "a provided asset is built on first use only";
    EXPECT_EQ(registry.Find<TestClip>("missing"), nullptr);
    EXPECT_EQ(registry.Find<TestClip>("missing"), nullptr);
    // "a" was built once for two lookups, and each of the two lookups of "missing" called the
    // provider again: 1 + 2 = 3. The refused name is not listed by Names either.
    EXPECT_EQ(builds, 3) << "a refusal is not remembered: the provider may learn the name later";

    EXPECT_EQ(registry.Names(TestClip::kAssetKind), std::vector<std::string>{"a"});
    EXPECT_EQ(registry.NameOf(TestMesh::kAssetKind, cube.get()), "cube");
    EXPECT_THROW(registry.RegisterRaw("mesh", "", std::make_shared<int>(1)), std::invalid_argument);
}

}  // namespace
}  // namespace jw::test
