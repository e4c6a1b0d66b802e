#pragma once
// The interfaces a component implements to hear from the event system. Each is delivered to
// every live component of the receiving object that implements it, in component order.
//
// - Pointer down goes to the nearest object, from the top raycast target up through its parents,
//   with a down handler; that object is the press. Pointer up goes to the press, wherever the
//   pointer is by then. Click follows the up when the nearest click handler under the pointer is
//   the press itself.
// - Update-selected goes to the selected object once a frame, pressed or not.
// - Enter and exit follow the chain of objects under the pointer (the target and its parents).
// - Drag goes to the nearest drag handler above the press target while the pointer moves held.
// - A follower does not need to be hit: it hears a press that starts inside its rectangle and
//   is not caught by anything drawn over it, and then follows that pointer until it lifts.

#include "engine/ui/PointerEventData.h"

namespace jw::ui {

class IPointerDownHandler {
public:
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(const PointerEventData& data) = 0;
};

class IPointerUpHandler {
public:
    virtual ~IPointerUpHandler() = default;
    virtual void OnPointerUp(const PointerEventData& data) = 0;
};

class IPointerClickHandler {
public:
    virtual ~IPointerClickHandler() = default;
    virtual void OnPointerClick(const PointerEventData& data) = 0;
};

class IPointerEnterHandler {
public:
    virtual ~IPointerEnterHandler() = default;
    virtual void OnPointerEnter(const PointerEventData& data) = 0;
};

class IPointerExitHandler {
public:
    virtual ~IPointerExitHandler() = default;
    virtual void OnPointerExit(const PointerEventData& data) = 0;
};

class IUpdateSelectedHandler {
public:
    virtual ~IUpdateSelectedHandler() = default;
    virtual void OnUpdateSelected(const PointerEventData& data) = 0;
};

class IDragHandler {
public:
    virtual ~IDragHandler() = default;
    virtual void OnDrag(const PointerEventData& data) = 0;
};

class IPointerFollower {
public:
    virtual ~IPointerFollower() = default;
    virtual void OnFollowDown(const PointerEventData& data) = 0;
    virtual void OnFollowMove(const PointerEventData& data) = 0;
    virtual void OnFollowUp(const PointerEventData& data) = 0;
};

}  // namespace jw::ui
