#pragma once
// Tweens: time-driven interpolations of a position, rotation, scale or float with an easing curve
// and a completion step, and one-shot timers. All run on the scaled game clock, so time scale 0
// holds every one of them. A tween whose target has been destroyed ends silently, without its
// completion step.
//
//     _arrival = tween::Move(letter.transform(), aimPoint, 0.1f).SetEase(Ease::Linear).OnComplete([this] { Arrive(); });
//     _arrival.Kill();  // without completing; safe when never started or already done

#include <cstdint>
#include <functional>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Transform.h"
#include "engine/tween/Ease.h"

namespace jw::tween {

class TweenHandle {
public:
    TweenHandle() = default;
    explicit TweenHandle(std::uint32_t id) : _id(id) {}

    // Still waiting for its delay or running.
    bool IsActive() const;
    // Ends the tween; with complete = true it jumps to the end and runs its completion step.
    void Kill(bool complete = false);

    TweenHandle& SetEase(Ease ease);
    TweenHandle& SetDelay(float seconds);
    TweenHandle& OnComplete(std::function<void()> fn);
    // Completion steps run through the error boundary on behalf of this component.
    TweenHandle& SetOwner(const Component* owner);

    std::uint32_t id() const { return _id; }

private:
    std::uint32_t _id = 0;
};

TweenHandle Move(Transform& target, const glm::vec3& to, float duration);
TweenHandle MoveLocal(Transform& target, const glm::vec3& to, float duration);
TweenHandle Rotate(Transform& target, const glm::quat& to, float duration);       // shortest way
TweenHandle RotateLocal(Transform& target, const glm::quat& to, float duration);  // shortest way
TweenHandle Scale(Transform& target, const glm::vec3& to, float duration);        // local scale
// A float through a getter and a setter (alpha and the like). With a target, the tween ends
// silently once the target is destroyed.
TweenHandle Float(std::function<float()> getter, std::function<void(float)> setter, float to, float duration,
                  const Object* target = nullptr);
// A one-shot timer: `fn` runs after `seconds` of game time (unless killed first).
TweenHandle Delay(float seconds, std::function<void()> fn, const Object* target = nullptr);

// Kills every tween on this target (without completing).
int KillAll(const Object& target);
int ActiveCount();

}  // namespace jw::tween
