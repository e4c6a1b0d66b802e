#pragma once
// Keeps the running routines and resumes each when its wait is over, after the frame's tweens.

#include <coroutine>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/tween/Routine.h"

namespace jw::tween {

class RoutineRunner final : public EngineService {
public:
    explicit RoutineRunner(Engine&) {}
    ~RoutineRunner() override;
    static RoutineRunner& Get() { return Engine::Get().Service<RoutineRunner>(); }

    unsigned Start(Component& owner, Routine routine);
    void Stop(unsigned id);
    void StopAll(ObjectId owner);
    int runningCount() const { return static_cast<int>(_running.size()); }
    void Advance(float dt);

private:
    struct Running {
        unsigned id;
        ObjectId owner;
        std::coroutine_handle<Routine::promise_type> handle;
    };
    // Resumes once; false when the routine has ended (finished or threw).
    bool Resume(Running& r);

    std::vector<Running> _running;
    unsigned _nextId = 1;
};

}  // namespace jw::tween
