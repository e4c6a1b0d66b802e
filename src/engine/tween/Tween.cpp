/*
 * Builds tweens on top of TweenManager: a factory adds a TweenState, fills in its callbacks and
 * returns a handle that holds nothing but the id. Handle calls look that id up afresh, so a handle
 * to a finished or killed tween finds nothing and changes nothing. Adding a tween runs none of its
 * callbacks, so setters chained onto the factory call are in place before it first advances.
 */
#include "engine/tween/Tween.h"

#include <memory>

#include "engine/core/ErrorBoundary.h"
#include "engine/tween/TweenManager.h"

namespace jw::tween {

bool TweenHandle::IsActive() const { return _id != 0 && Engine::Exists() && TweenManager::Get().Find(_id) != nullptr; }

void TweenHandle::Kill(bool complete) {
    if (_id != 0 && Engine::Exists()) TweenManager::Get().Kill(_id, complete);
}

// Unlike Kill, the setters reach for the manager without checking that the engine exists, so they
// need a living engine even on an empty handle.
TweenHandle& TweenHandle::SetEase(Ease ease) {
    if (auto* t = TweenManager::Get().Find(_id)) t->ease = ease;
    return *this;
}

TweenHandle& TweenHandle::SetDelay(float seconds) {
    // Replaces whatever delay is left. Advance counts it down before anything else, so setting it
    // on a tween already under way holds it in place for that long.
    if (auto* t = TweenManager::Get().Find(_id)) t->delay = seconds;
    return *this;
}

TweenHandle& TweenHandle::OnComplete(std::function<void()> fn) {
    if (auto* t = TweenManager::Get().Find(_id)) t->onComplete = std::move(fn);
    return *this;
}

TweenHandle& TweenHandle::SetOwner(const Component* owner) {
    if (auto* t = TweenManager::Get().Find(_id); t && owner) t->owner = owner->Id();
    return *this;
}

namespace {

// Shared by the transform tweens: capture the start when the tween begins, blend to the end.
template <class V, class Get, class Set, class Mix>
TweenHandle TransformTween(Transform& target, V to, float duration, Get get, Set set, Mix mix) {
    TweenState& t = TweenManager::Get().Add(duration, &target);
    // begin writes the start value and apply reads it later; the two closures are separate
    // objects, so they share it through the pointer. apply must not run before begin.
    auto from = std::make_shared<V>();
    Ref<Transform> ref(&target);
    t.begin = [ref, from, get] {
        if (Transform* tr = ref.Get()) *from = get(*tr);
    };
    t.apply = [ref, from, to, set, mix](float e) {
        if (Transform* tr = ref.Get()) set(*tr, mix(*from, to, e));
    };
    return TweenHandle(t.id);
}

// e is not clamped, so overshooting eases work: from 0 to 10, an e of 1.1 gives 11.
glm::vec3 Lerp(const glm::vec3& a, const glm::vec3& b, float e) { return a + (b - a) * e; }
// Shortest way; past 1 (out-back, elastic) it keeps going the same way.
glm::quat Slerp(const glm::quat& a, const glm::quat& b, float e) {
    // b and -b are the same rotation; the sign with a non-negative dot product lies on the shorter
    // arc.
    glm::quat to = glm::dot(a, b) < 0.0f ? -b : b;
    return glm::normalize(glm::slerp(a, to, e));
}

}  // namespace

TweenHandle Move(Transform& target, const glm::vec3& to, float duration) {
    return TransformTween(
        target, to, duration, [](Transform& t) { return t.position(); },
        [](Transform& t, const glm::vec3& v) { t.SetPosition(v); }, Lerp);
}

TweenHandle MoveLocal(Transform& target, const glm::vec3& to, float duration) {
    return TransformTween(
        target, to, duration, [](Transform& t) { return t.localPosition(); },
        [](Transform& t, const glm::vec3& v) { t.SetLocalPosition(v); }, Lerp);
}

TweenHandle Rotate(Transform& target, const glm::quat& to, float duration) {
    return TransformTween(
        target, to, duration, [](Transform& t) { return t.rotation(); },
        [](Transform& t, const glm::quat& q) { t.SetRotation(q); }, Slerp);
}

TweenHandle RotateLocal(Transform& target, const glm::quat& to, float duration) {
    return TransformTween(
        target, to, duration, [](Transform& t) { return t.localRotation(); },
        [](Transform& t, const glm::quat& q) { t.SetLocalRotation(q); }, Slerp);
}

TweenHandle Scale(Transform& target, const glm::vec3& to, float duration) {
    return TransformTween(
        target, to, duration, [](Transform& t) { return t.localScale(); },
        [](Transform& t, const glm::vec3& v) { t.SetLocalScale(v); }, Lerp);
}

TweenHandle Float(std::function<float()> getter, std::function<void(float)> setter, float to, float duration,
                  const Object* target) {
    TweenState& t = TweenManager::Get().Add(duration, target);
    // The getter is read when the tween begins, not here. Without a target nothing ends the tween
    // by itself, so whatever the getter and setter refer to must live until it finishes or is
    // killed.
    auto from = std::make_shared<float>(0.0f);
    t.begin = [from, getter] { *from = getter(); };
    t.apply = [from, to, setter](float e) { setter(*from + (to - *from) * e); };
    return TweenHandle(t.id);
}

TweenHandle Delay(float seconds, std::function<void()> fn, const Object* target) {
    // The wait is the tween's duration, with no begin or apply; zero or negative seconds complete
    // on the first pass that reaches it.
    TweenState& t = TweenManager::Get().Add(seconds, target);
    t.ease = Ease::Linear;
    t.onComplete = std::move(fn);
    return TweenHandle(t.id);
}

int KillAll(const Object& target) { return TweenManager::Get().KillAll(target.Id()); }
int ActiveCount() { return Engine::Exists() ? TweenManager::Get().activeCount() : 0; }

}  // namespace jw::tween
