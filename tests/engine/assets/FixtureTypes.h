#pragma once
// Small components and assets for loader tests and the fuzz target: between them they use every
// kind of reflected field, so a file can reach every reading path.

#include <memory>
#include <string>
#include <vector>

#include "engine/assets/AssetRegistry.h"
#include "engine/core/AssetRef.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

namespace jw::test {

struct TestMesh {
    static constexpr const char* kAssetKind = "testmesh";
    std::string label;
};
struct TestClip {
    static constexpr const char* kAssetKind = "testclip";
    std::string label;
};

enum class Mood { Calm, Angry, Sleepy };

inline std::vector<std::string>& Journal() {
    static std::vector<std::string> journal;
    return journal;
}

class Marker : public Component {
    JW_COMPONENT(Marker)
public:
    int value = 0;
    void Reflect(FieldVisitor& v) override { v.Field("value", value); }
};

struct Stats {
    int hp = 10;
    float speed = 1.5f;
    std::vector<int> tags;
    Ref<GameObject> buddy;
    void Reflect(FieldVisitor& v) {
        v.Field("hp", hp);
        v.Field("speed", speed);
        v.Field("tags", tags);
        v.Field("buddy", buddy);
    }
};

class Everything : public Component {
    JW_COMPONENT(Everything)
public:
    bool flag = false;
    int count = 3;
    float ratio = 0.5f;
    std::string label = "default";
    glm::vec2 v2{0.0f};
    glm::vec3 v3{0.0f};
    glm::vec4 v4{0.0f};
    glm::quat rot{1, 0, 0, 0};
    Mood mood = Mood::Calm;
    Ref<GameObject> target;
    Ref<Marker> marker;
    AssetRef<TestMesh> mesh;
    AssetRef<const TestClip> clip;
    std::vector<int> numbers;
    std::vector<std::string> words;
    std::vector<Ref<GameObject>> targets;
    std::vector<AssetRef<TestMesh>> meshes;
    std::vector<std::vector<float>> grid;
    Stats stat;
    std::vector<Stats> stats;

    void Reflect(FieldVisitor& v) override {
        v.Field("flag", flag);
        v.Field("count", count);
        v.Field("ratio", ratio);
        v.Field("label", label);
        v.Field("v2", v2);
        v.Field("v3", v3);
        v.Field("v4", v4);
        v.Field("rot", rot);
        v.Field("mood", mood);
        v.Field("target", target);
        v.Field("marker", marker);
        v.Field("mesh", mesh);
        v.Field("clip", clip);
        v.Field("numbers", numbers);
        v.Field("words", words);
        v.Field("targets", targets);
        v.Field("meshes", meshes);
        v.Field("grid", grid);
        v.Field("stat", stat);
        v.Field("stats", stats);
    }
};

// Writes its hooks into the journal; at Awake it also notes what its peer's fields hold, which
// shows whether the whole file was read before the first hook ran, and whether its scene was
// already the active one.
class Witness : public Component {
    JW_COMPONENT(Witness)
public:
    Ref<Marker> peer;
    void Reflect(FieldVisitor& v) override { v.Field("peer", peer); }
    void Awake() override {
        std::string entry = gameObject().name() + ".Awake";
        if (peer) entry += " peer=" + std::to_string(peer->value);
        if (&Engine::Get().scenes().activeScene() != &gameObject().scene()) entry += " (not the active scene)";
        Journal().push_back(entry);
    }
    void OnEnable() override { Journal().push_back(gameObject().name() + ".OnEnable"); }
};

inline void RegisterFixtureTypes(ComponentRegistry& registry) {
    registry.Register<Marker>();
    registry.Register<Everything>();
    registry.Register<Witness>();
}

// testmesh "cube" and "sphere" are registered; testclip "tone_<anything>" is built on demand.
inline void RegisterFixtureAssets(assets::AssetRegistry& registry) {
    registry.Register("cube", std::make_shared<TestMesh>(TestMesh{"cube"}));
    registry.Register("sphere", std::make_shared<const TestMesh>(TestMesh{"sphere"}));
    registry.RegisterProvider(TestClip::kAssetKind, [](const std::string& name) -> std::shared_ptr<void> {
        if (name.rfind("tone_", 0) != 0) return nullptr;
        return std::make_shared<TestClip>(TestClip{name});
    });
}

}  // namespace jw::test
