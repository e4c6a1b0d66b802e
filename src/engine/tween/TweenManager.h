#pragma once
// Runs every tween and timed routine once a frame, after Update, on scaled time.

#include <cstdint>
#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/tween/Ease.h"

namespace jw::tween {

struct TweenState {
    std::uint32_t id = 0;
    ObjectId target;  // {} = no target
    bool hasTarget = false;
    ObjectId owner;  // for error reports
    float duration = 0.0f;
    float delay = 0.0f;
    float elapsed = 0.0f;
    Ease ease = kDefaultEase;
    bool begun = false;
    bool done = false;
    std::function<void()> begin;       // captures start values when the tween starts running
    std::function<void(float)> apply;  // eased progress
    std::function<void()> onComplete;
};

class TweenManager final : public EngineService {
public:
    explicit TweenManager(Engine& engine);
    ~TweenManager() override;
    static TweenManager& Get() { return Engine::Get().Service<TweenManager>(); }

    TweenState& Add(float duration, const Object* target);
    TweenState* Find(std::uint32_t id);
    void Kill(std::uint32_t id, bool complete);
    int KillAll(ObjectId target);
    int activeCount() const;

    void Advance(float dt);

private:
    void Finish(TweenState& t, bool runCompletion);

    Engine& _engine;
    int _systemId;
    std::vector<std::unique_ptr<TweenState>> _tweens;
    std::unordered_map<std::uint32_t, TweenState*> _byId;
    std::uint32_t _nextId = 1;
};

}  // namespace jw::tween
