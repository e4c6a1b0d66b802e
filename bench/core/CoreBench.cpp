// What the object model costs: a frame over idle objects, and cloning a template.

#include <benchmark/benchmark.h>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/ObjectApi.h"
#include "engine/core/Scene.h"

namespace {
using namespace jw;

// An idle game component: it has an Update, like most, that does nothing this frame.
class Idle : public Component {
    JW_COMPONENT(Idle)
public:
    Ref<GameObject> neighbour;
    float value = 0;
    void Reflect(FieldVisitor& v) override {
        v.Field("neighbour", neighbour);
        v.Field("value", value);
    }
    // DoNotOptimize makes the compiler treat value as used, so Update keeps a body to run without
    // changing anything.
    void Update() override { benchmark::DoNotOptimize(value); }
};

void BM_FrameIdleObjects(benchmark::State& state) {
    Engine engine;
    Scene& scene = engine.scenes().CreateScene("bench");
    const int count = static_cast<int>(state.range(0));
    // A realistic shape: groups of ten under a parent.
    Transform* group = nullptr;
    for (int i = 0; i < count; ++i) {
        // Starts a new parent at 0, 10, 20 and so on, so group is set before its first use. An
        // argument of 2000 gives 200 parents on top of the 2000 objects the counter reports.
        if (i % 10 == 0) group = &scene.CreateGameObject("group")->transform();
        scene.CreateGameObject("obj", group)->AddComponent<Idle>();
    }
    // One untimed frame first, so that first-frame work on the new objects stays out of the
    // figure.
    engine.Frame(1.0f / 60.0f);
    for (auto _ : state) engine.Frame(1.0f / 60.0f);
    state.counters["objects"] = static_cast<double>(count);
}
BENCHMARK(BM_FrameIdleObjects)->Arg(2000)->Unit(benchmark::kMicrosecond);

void BM_CloneTemplate(benchmark::State& state) {
    Engine engine;
    Scene& scene = engine.scenes().CreateScene("bench");
    const int count = static_cast<int>(state.range(0));
    GameObject* root = scene.CreateGameObject("template");
    root->SetActive(false);
    Transform* parent = &root->transform();
    for (int i = 1; i < count; ++i) {
        // With the root this makes count objects. Parts 1 to 9 hang under the root; part 10 does
        // too, then becomes the parent of 11 to 19, and so on.
        GameObject* go = scene.CreateGameObject("part", i % 10 == 0 ? &root->transform() : parent);
        if (i % 10 == 0) parent = &go->transform();
        go->AddComponent<Idle>()->neighbour = root;
    }
    for (auto _ : state) {
        GameObject& copy = Instantiate(*root);
        Destroy(&copy);
        // Teardown is timed along with the clone. Flushing in each round keeps destroyed copies
        // from piling up over the iterations.
        scene.FlushDestroyed();
    }
    state.counters["objects"] = static_cast<double>(count);
}
BENCHMARK(BM_CloneTemplate)->Arg(100)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    jw::Log::Init({}, true);
    jw::Log::SetQuiet(true);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
