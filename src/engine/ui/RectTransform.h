#pragma once
// The rectangle of a UI object, laid out from its parent's: anchors (fractions of the parent),
// the pivot (a fraction of its own rectangle) and either offsets from the anchors or, the way it
// is stored, the pivot's position from the anchor point plus a size added to the anchors' span.
// It sits next to the object's Transform; the Transform's local scale still scales the rectangle
// about the pivot.

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/ui/Layout.h"

namespace jw::ui {

class RectTransform final : public Component {
    JW_COMPONENT(RectTransform)

public:
    glm::vec2 anchorMin() const { return _anchorMin; }
    glm::vec2 anchorMax() const { return _anchorMax; }
    glm::vec2 anchoredPosition() const { return _anchoredPosition; }
    glm::vec2 sizeDelta() const { return _sizeDelta; }
    glm::vec2 pivot() const { return _pivot; }
    void SetAnchorMin(glm::vec2 v) { _anchorMin = v; }
    void SetAnchorMax(glm::vec2 v) { _anchorMax = v; }
    void SetAnchoredPosition(glm::vec2 v) { _anchoredPosition = v; }
    void SetSizeDelta(glm::vec2 v) { _sizeDelta = v; }
    void SetPivot(glm::vec2 v) { _pivot = v; }

    // Lower-left corner from the lower-left anchor, upper-right corner from the upper-right one.
    glm::vec2 offsetMin() const { return _anchoredPosition - _sizeDelta * _pivot; }
    glm::vec2 offsetMax() const { return _anchoredPosition + _sizeDelta * (glm::vec2(1.0f) - _pivot); }
    // Each moves one corner and leaves the other where it is.
    void SetOffsetMin(glm::vec2 v);
    void SetOffsetMax(glm::vec2 v);

    // The rectangle inside a parent rectangle, both in the parent's frame.
    Rect LayoutIn(const Rect& parent) const;

    Placement placement() const { return Layout::Of(gameObject()); }
    Rect canvasRect() const { return placement().canvasRect(); }
    Rect screenRect() const { return placement().screenRect(); }

    // Moves the object so that its pivot lands on a point of the screen, in pixels.
    void SetPivotScreenPosition(glm::vec2 pixels);

    void Reflect(FieldVisitor& v) override {
        v.Field("_anchorMin", _anchorMin);
        v.Field("_anchorMax", _anchorMax);
        v.Field("_anchoredPosition", _anchoredPosition);
        v.Field("_sizeDelta", _sizeDelta);
        v.Field("_pivot", _pivot);
    }

private:
    glm::vec2 _anchorMin{0.5f};
    glm::vec2 _anchorMax{0.5f};
    glm::vec2 _anchoredPosition{0.0f};
    glm::vec2 _sizeDelta{100.0f};
    glm::vec2 _pivot{0.5f};
};

}  // namespace jw::ui
