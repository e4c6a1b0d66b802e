/*
 * Owns the coroutine handles of started routines and steps them. Start resumes a routine once
 * straight away and keeps it only if it has not ended; Advance then counts down each stored wait
 * and resumes the ones that ran out. Stopping only clears an entry's owner, and the sweep that
 * closes Advance destroys the coroutine and drops the entry.
 */
#include "engine/tween/RoutineRunner.h"

#include <algorithm>

#include "engine/core/Component.h"
#include "engine/core/ErrorBoundary.h"
#include "engine/tween/TweenManager.h"

namespace jw::tween {

RoutineRunner::~RoutineRunner() {
    for (auto& r : _running) r.handle.destroy();
}

bool RoutineRunner::Resume(Running& r) {
    r.handle.resume();
    auto& promise = r.handle.promise();
    if (promise.error) {
        auto* owner = dynamic_cast<Component*>(ObjectTable::Instance().Find(r.owner));
        auto error = promise.error;
        // Rethrowing inside Guarded hands the stored exception to the error boundary on the
        // owner's behalf; returning false then makes the caller discard the routine.
        Guarded(owner, [&] { std::rethrow_exception(error); });
        return false;
    }
    return !r.handle.done();
}

unsigned RoutineRunner::Start(Component& owner, Routine routine) {
    // Routines advance with the tweens; make sure their system exists.
    TweenManager::Get();
    Running r{_nextId++, owner.Id(), routine.Release()};
    if (!r.handle) return 0;
    // The 0 covers a routine that ran to its end in this first step as well as an inactive owner
    // or an error.
    if (!owner.isActiveAndEnabled() || !Resume(r)) {
        r.handle.destroy();
        return 0;
    }
    _running.push_back(r);
    return r.id;
}

void RoutineRunner::Stop(unsigned id) {
    auto it = std::find_if(_running.begin(), _running.end(), [id](const Running& r) { return r.id == id; });
    if (it == _running.end()) return;
    // Marked, not erased: Stop may be called from inside a routine that Advance is resuming.
    it->owner = {};
}

void RoutineRunner::StopAll(ObjectId owner) {
    for (auto& r : _running)
        if (r.owner == owner) r.owner = {};
}

void RoutineRunner::Advance(float dt) {
    const std::size_t count = _running.size();
    for (std::size_t i = 0; i < count; ++i) {
        auto* owner = dynamic_cast<Component*>(ObjectTable::Instance().Find(_running[i].owner));
        if (!owner || !owner->isActiveAndEnabled()) {
            // An inactive owner ends its routines for good; they do not pause.
            _running[i].owner = {};
            continue;
        }
        auto& promise = _running[i].handle.promise();
        // With dt 0.02 a wait of 0.05 falls to 0.03, 0.01, then -0.01, and resumes on the third
        // pass.
        promise.wait -= dt;
        if (promise.wait > 0.0f) continue;
        // Resume may start new routines and grow the vector; work on a copy of the entry.
        Running r = _running[i];
        if (!Resume(r)) _running[i].owner = {};
    }
    std::erase_if(_running, [](Running& r) {
        if (r.owner) return false;
        r.handle.destroy();
        return true;
    });
}

unsigned StartRoutine(Component& owner, Routine routine) {
    return RoutineRunner::Get().Start(owner, std::move(routine));
}
void StopRoutine(unsigned id) {
    if (Engine::Exists()) RoutineRunner::Get().Stop(id);
}
void StopAllRoutines(const Component& owner) {
    if (Engine::Exists()) RoutineRunner::Get().StopAll(owner.Id());
}
// Stopped entries still count until the next sweep.
int RunningRoutineCount() { return Engine::Exists() ? RoutineRunner::Get().runningCount() : 0; }

}  // namespace jw::tween
