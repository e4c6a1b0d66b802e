/*
 * Keeps tween states in two places: _tweens owns them in creation order, and _byId maps the ids of
 * unfinished ones to the same objects. Finish marks a state done and drops its id at once, but the
 * object stays in the vector until the sweep near the end of Advance. Callbacks can therefore add
 * or kill tweens during a pass without invalidating the state being stepped.
 */
#include "engine/tween/TweenManager.h"

#include <algorithm>

#include "engine/core/Component.h"
#include "engine/core/ErrorBoundary.h"
#include "engine/tween/RoutineRunner.h"

namespace jw::tween {

TweenManager::TweenManager(Engine& engine) : _engine(engine) {
    _systemId = engine.AddSystem(FramePhase::AfterUpdate, 0, "tweens", [this] { Advance(Time::deltaTime()); });
}

TweenManager::~TweenManager() { _engine.RemoveSystem(_systemId); }

TweenState& TweenManager::Add(float duration, const Object* target) {
    auto state = std::make_unique<TweenState>();
    state->id = _nextId++;
    // After wrapping round, 0 is skipped because handles use it for "no tween".
    if (_nextId == 0) _nextId = 1;
    // In this argument order std::max turns NaN into 0 too.
    state->duration = std::max(0.0f, duration);
    if (target) {
        state->target = target->Id();
        state->hasTarget = true;
    }
    TweenState& ref = *state;
    _byId[ref.id] = &ref;
    _tweens.push_back(std::move(state));
    return ref;
}

TweenState* TweenManager::Find(std::uint32_t id) {
    auto it = _byId.find(id);
    return it == _byId.end() || it->second->done ? nullptr : it->second;
}

void TweenManager::Finish(TweenState& t, bool runCompletion) {
    if (t.done) return;
    // Marked before the completion step runs, so a step that kills its own tween finds nothing and
    // cannot run twice.
    t.done = true;
    _byId.erase(t.id);
    if (runCompletion && t.onComplete) {
        auto* owner = dynamic_cast<const Component*>(ObjectTable::Instance().Find(t.owner));
        Guarded(owner, t.onComplete);
    }
}

void TweenManager::Kill(std::uint32_t id, bool complete) {
    TweenState* t = Find(id);
    if (!t) return;
    if (complete) {
        const bool targetAlive = !t->hasTarget || ObjectTable::Instance().Find(t->target);
        if (targetAlive) {
            // A tween killed during its delay has no start value yet, and apply may read it.
            if (!t->begun && t->begin) t->begin();
            t->begun = true;
            if (t->apply) t->apply(Evaluate(t->ease, 1.0f));
        }
        Finish(*t, targetAlive);
    } else {
        Finish(*t, false);
    }
}

int TweenManager::KillAll(ObjectId target) {
    int killed = 0;
    for (auto& t : _tweens) {
        if (!t->done && t->hasTarget && t->target == target) {
            Finish(*t, false);
            ++killed;
        }
    }
    return killed;
}

int TweenManager::activeCount() const { return static_cast<int>(_byId.size()); }

void TweenManager::Advance(float dt) {
    // Tweens made by a completion step start on the next frame.
    const std::size_t count = _tweens.size();
    for (std::size_t i = 0; i < count; ++i) {
        TweenState& t = *_tweens[i];
        if (t.done) continue;
        if (t.hasTarget && !ObjectTable::Instance().Find(t.target)) {
            Finish(t, false);  // the target is gone: end silently
            continue;
        }
        float step = dt;
        if (t.delay > 0.0f) {
            // Time left over from the delay goes into the tween: with 0.03 of delay left and a dt
            // of 0.05, elapsed gains 0.02.
            const float used = std::min(t.delay, step);
            t.delay -= used;
            step -= used;
            if (t.delay > 0.0f) continue;
        }
        if (!t.begun) {
            t.begun = true;
            if (t.begin) t.begin();
        }
        t.elapsed += step;
        // A zero duration jumps straight to the end and avoids dividing by zero.
        const float progress = t.duration <= 0.0f ? 1.0f : std::min(1.0f, t.elapsed / t.duration);
        if (t.apply) t.apply(Evaluate(t.ease, progress));
        // If begin or apply has already killed the tween, Finish returns early and no completion
        // runs here.
        if (progress >= 1.0f) Finish(t, true);
    }
    std::erase_if(_tweens, [](const std::unique_ptr<TweenState>& t) { return t->done; });
    if (auto* routines = _engine.FindService<RoutineRunner>()) routines->Advance(dt);
}

}  // namespace jw::tween
