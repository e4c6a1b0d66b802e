#include "engine/core/Engine.h"

#include <algorithm>
#include <cassert>

#include "engine/core/ErrorBoundary.h"
#include "engine/core/Transform.h"

namespace jw {
namespace {
Engine* g_engine = nullptr;
}

Engine::Engine() : _scenes(std::make_unique<SceneManager>()) {
    assert(!g_engine && "one Engine per process");
    g_engine = this;
    _registry.Register<Transform>();
}

Engine::~Engine() {
    // Scenes go before the registry and systems, while Engine::Get() still answers for OnDestroy.
    _scenes.reset();
    // Services go newest first: a later service may lean on an earlier one.
    for (auto it = _serviceOrder.rbegin(); it != _serviceOrder.rend(); ++it) _services[*it].reset();
    _services.clear();
    _systems.clear();
    g_engine = nullptr;
}

Engine& Engine::Get() {
    assert(g_engine && "no Engine exists");
    return *g_engine;
}

bool Engine::Exists() { return g_engine != nullptr; }

int Engine::AddSystem(FramePhase phase, int order, std::string name, SystemFn fn) {
    const int id = _nextSystemId++;
    System s{id, phase, order, std::move(name), std::move(fn)};
    auto pos = std::upper_bound(_systems.begin(), _systems.end(), s, [](const System& a, const System& b) {
        return a.phase != b.phase ? a.phase < b.phase : a.order < b.order;
    });
    _systems.insert(pos, std::move(s));
    return id;
}

void Engine::RemoveSystem(int id) {
    std::erase_if(_systems, [id](const System& s) { return s.id == id; });
}

void Engine::RunSystems(FramePhase phase) {
    // A system may add or remove systems; run over a snapshot of ids.
    std::vector<int> ids;
    for (const System& s : _systems)
        if (s.phase == phase) ids.push_back(s.id);
    for (int id : ids) {
        auto it = std::find_if(_systems.begin(), _systems.end(), [id](const System& s) { return s.id == id; });
        if (it == _systems.end()) continue;
        SystemFn fn = it->fn;
        Guarded(nullptr, fn);
    }
}

template <class F> void Engine::ForEachLiveComponent(F&& fn) {
    // Scenes may be created by a callback; index over what exists now.
    const std::size_t sceneCount = _scenes->scenes().size();
    for (std::size_t s = 0; s < sceneCount && s < _scenes->scenes().size(); ++s) {
        Scene& scene = *_scenes->scenes()[s];
        if (scene.isDormant()) continue;
        // The order is a snapshot: components added during the pass wait for the next one, and
        // destroyed ones stay allocated until the end of the frame.
        const std::vector<Component*> order = scene.ComponentOrder();
        for (Component* c : order) {
            if (c->isActiveAndEnabled() && !c->IsDestroying()) fn(*c);
        }
    }
}

void Engine::RunStarts() {
    const auto frame = _time.frameCount;
    ForEachLiveComponent([&](Component& c) {
        if (c._started || c._createdFrame == frame) return;
        c._started = true;
        Guarded(&c, [&] { c.Start(); });
    });
}

void Engine::RunFixedUpdate() {
    const auto frame = _time.frameCount;
    ForEachLiveComponent([&](Component& c) {
        if (!c._started || c._createdFrame == frame) return;
        Guarded(&c, [&] { c.FixedUpdate(); });
    });
}

void Engine::Frame(float unscaledDelta) {
    ++_time.frameCount;
    unscaledDelta = std::clamp(unscaledDelta, 0.0f, 0.25f);
    _time.unscaledDeltaTime = unscaledDelta;
    _time.deltaTime = unscaledDelta * _time.timeScale;
    _time.unscaledTime += unscaledDelta;
    _time.time += _time.deltaTime;

    RunStarts();

    // Fixed steps on scaled time; a long frame runs at most maxFixedStepsPerFrame of them and drops
    // the rest, so a stall never snowballs.
    _time.fixedAccumulator += _time.deltaTime;
    int steps = 0;
    const float frameDelta = _time.deltaTime;
    while (_time.fixedAccumulator >= _time.fixedDeltaTime - 1e-6) {
        if (steps == _time.maxFixedStepsPerFrame) {
            _time.fixedAccumulator = 0.0;
            break;
        }
        _time.fixedAccumulator -= _time.fixedDeltaTime;
        ++steps;
        _time.inFixedStep = true;
        _time.deltaTime = _time.fixedDeltaTime;
        RunFixedUpdate();
        RunSystems(FramePhase::FixedStep);
        _time.inFixedStep = false;
        _time.deltaTime = frameDelta;
    }

    RunSystems(FramePhase::Input);
    RunStarts();
    const auto frame = _time.frameCount;
    ForEachLiveComponent([&](Component& c) {
        if (c._createdFrame == frame || !c._started) return;
        Guarded(&c, [&] { c.Update(); });
    });
    RunSystems(FramePhase::AfterUpdate);
    ForEachLiveComponent([&](Component& c) {
        if (c._createdFrame == frame || !c._started) return;
        Guarded(&c, [&] { c.LateUpdate(); });
    });
    RunSystems(FramePhase::AfterLateUpdate);

    for (const auto& scene : _scenes->scenes()) scene->FlushDestroyed();
    _scenes->ApplyPendingLoad();

    if (_renderingEnabled) RunSystems(FramePhase::Render);
}

void Engine::ApplicationQuit() {
    if (_quitDone) return;
    _quitDone = true;
    ForEachLiveComponent([&](Component& c) { Guarded(&c, [&] { c.OnApplicationQuit(); }); });
    RunSystems(FramePhase::Quit);
}

}  // namespace jw
