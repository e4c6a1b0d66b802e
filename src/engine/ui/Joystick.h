#pragma once
// An on-screen stick: a base and a handle (RectTransforms, the handle drawn over the base). It
// follows the pointer that presses inside its own rectangle without having to be the raycast
// target, so it works on top of a press area that receives the same finger. A floating stick
// moves its base under the finger when the press starts, and shows only while a finger is on it.
//
// Direction = the handle's offset from the base's centre divided by the radius (half the base's
// smaller side): (0, 0) inside the dead zone (a fraction of the radius, edge included), scaled
// to length 1 beyond the radius, so each component lies in −1..1 and pulling down is negative y.

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/RectTransform.h"

namespace jw::ui {

class Joystick final : public Component, public IPointerFollower {
    JW_COMPONENT(Joystick)

public:
    glm::vec2 Direction() const { return _direction; }
    float Horizontal() const { return _direction.x; }
    float Vertical() const { return _direction.y; }
    bool following() const { return _following; }

    // Direction 0, the base moved under the pointer and the handle back on its centre, so the
    // next direction is measured from where the finger is now. The press goes on.
    void Reset();

    static glm::vec2 DirectionFor(glm::vec2 offset, float radius, float deadZone);

    RectTransform* base() const { return _base.Get(); }
    RectTransform* handle() const { return _handle.Get(); }
    void SetBase(RectTransform* rt) {
        _base = rt;
        ShowIfFollowing();
    }
    void SetHandle(RectTransform* rt) { _handle = rt; }
    void SetDeadZone(float d) { _deadZone = d; }
    void SetFloating(bool v) {
        _floating = v;
        ShowIfFollowing();
    }

    void OnFollowDown(const PointerEventData& data) override;
    void OnFollowMove(const PointerEventData& data) override;
    void OnFollowUp(const PointerEventData& data) override;
    void OnEnable() override;
    void OnDisable() override;

    void Reflect(FieldVisitor& v) override {
        v.Field("_base", _base);
        v.Field("_handle", _handle);
        v.Field("_deadZone", _deadZone);
        v.Field("_handleRange", _handleRange);
        v.Field("_floating", _floating);
    }

private:
    void Track(glm::vec2 pixel);
    void CentreHandle();
    // A floating stick's base and handle are drawn only while it follows a finger.
    void ShowIfFollowing();

    Ref<RectTransform> _base;
    Ref<RectTransform> _handle;
    float _deadZone = 0.0f;
    float _handleRange = 1.0f;  // how far the handle travels, in radii; the direction ignores it
    bool _floating = true;
    glm::vec2 _direction{0.0f};
    bool _following = false;
};

}  // namespace jw::ui
