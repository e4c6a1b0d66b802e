#pragma once
// One engine per process: the scenes, the clock, the random generator and the systems that modules
// plug into the frame. Frame order (docs/architecture.md, "The frame"):
//   1. input (the platform, before Frame is called)
//   2. fixed steps on scaled time: FixedUpdate, then FramePhase::FixedStep systems by order
//      (soft bodies at 100, rigid bodies at 200, their events after)
//   3. FramePhase::Input systems (the UI event system)
//   4. Start of new components, then Update in hierarchy order
//   5. FramePhase::AfterUpdate systems (tweens and timed routines)
//   6. LateUpdate, then FramePhase::AfterLateUpdate systems (skinned letters follow particles)
//   7. deferred destroys, then a pending scene load
//   8. FramePhase::Render systems (skipped headless)

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Random.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"

namespace jw {

// A process-wide service that lives as long as its engine (tweens, audio, assets): created on first
// use with Engine::Service<T>(), destroyed after the scenes.
class EngineService {
public:
    virtual ~EngineService() = default;
};

enum class FramePhase { FixedStep, Input, AfterUpdate, AfterLateUpdate, Render, Quit };

// Well-known orders inside FramePhase::FixedStep.
namespace system_order {
constexpr int kSoftBodies = 100;
constexpr int kRigidBodies = 200;
constexpr int kPhysicsEvents = 300;
}  // namespace system_order

class Engine {
public:
    Engine();
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // The engine of this process. Asserts that one exists.
    static Engine& Get();
    static bool Exists();

    SceneManager& scenes() { return *_scenes; }
    ComponentRegistry& registry() { return _registry; }
    Time::State& time() { return _time; }
    std::mt19937& random() { return _random; }

    // T is constructed as T(Engine&) on first use.
    template <class T> T& Service() {
        auto& slot = _services[std::type_index(typeid(T))];
        if (!slot) {
            slot = std::make_unique<T>(*this);
            _serviceOrder.push_back(std::type_index(typeid(T)));
        }
        return static_cast<T&>(*slot);
    }
    template <class T> T* FindService() const {
        auto it = _services.find(std::type_index(typeid(T)));
        return it == _services.end() ? nullptr : static_cast<T*>(it->second.get());
    }

    using SystemFn = std::function<void()>;
    // Returns an id for RemoveSystem. Systems of one phase run by ascending order, then by insertion.
    int AddSystem(FramePhase phase, int order, std::string name, SystemFn fn);
    void RemoveSystem(int id);

    // Runs one frame of `unscaledDelta` seconds of real time.
    void Frame(float unscaledDelta);
    // Calls OnApplicationQuit on every live component and the Quit systems. Idempotent.
    void ApplicationQuit();
    void RequestQuit() { _quitRequested = true; }
    bool quitRequested() const { return _quitRequested; }
    // Headless runs skip the Render phase.
    void SetRenderingEnabled(bool enabled) { _renderingEnabled = enabled; }
    bool renderingEnabled() const { return _renderingEnabled; }

    // Runs FixedUpdate of every live component (the first half of a fixed step). Public for scenes
    // stepped by hand and for tests.
    void RunFixedUpdate();

private:
    struct System {
        int id;
        FramePhase phase;
        int order;
        std::string name;
        SystemFn fn;
    };
    void RunSystems(FramePhase phase);
    void RunStarts();
    template <class F> void ForEachLiveComponent(F&& fn);

    std::unique_ptr<SceneManager> _scenes;
    ComponentRegistry _registry;
    Time::State _time;
    std::mt19937 _random{5489u};
    std::vector<System> _systems;
    std::unordered_map<std::type_index, std::unique_ptr<EngineService>> _services;
    std::vector<std::type_index> _serviceOrder;
    int _nextSystemId = 1;
    bool _quitRequested = false;
    bool _quitDone = false;
    bool _renderingEnabled = true;
};

}  // namespace jw
