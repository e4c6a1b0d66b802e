#pragma once
// A control the player can press: a press on it makes it the event system's selected object
// (while it is interactable), and it tints its target graphic by state (normal, hovered,
// pressed, disabled). Put one next to a press area to make it selectable; Button builds on it.

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/Graphic.h"

namespace jw::ui {

class Selectable : public Component,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public IPointerEnterHandler,
                   public IPointerExitHandler {
    JW_COMPONENT(Selectable)

public:
    enum class State { Normal, Highlighted, Pressed, Disabled };

    bool interactable() const { return _interactable; }
    void SetInteractable(bool v) { _interactable = v; }
    // Its own flag, live, and every canvas group above allows interaction.
    bool IsInteractable() const;
    State state() const;
    // The graphic set in the field; when none was ever set, the graphic on this object.
    Graphic* targetGraphic() const;
    void SetTargetGraphic(Graphic* g) { _targetGraphic = g; }
    glm::vec4 TintFor(State s) const;

    void LateUpdate() override;
    void OnDisable() override;
    void OnPointerDown(const PointerEventData& data) override;
    void OnPointerUp(const PointerEventData& data) override;
    void OnPointerEnter(const PointerEventData& data) override;
    void OnPointerExit(const PointerEventData& data) override;

    void Reflect(FieldVisitor& v) override {
        v.Field("_interactable", _interactable);
        v.Field("_targetGraphic", _targetGraphic);
        v.Field("_normalColor", _normalColor);
        v.Field("_highlightedColor", _highlightedColor);
        v.Field("_pressedColor", _pressedColor);
        v.Field("_disabledColor", _disabledColor);
    }

private:
    void ApplyTint();

    bool _interactable = true;
    Ref<Graphic> _targetGraphic;
    glm::vec4 _normalColor{1.0f};
    glm::vec4 _highlightedColor{0.96f, 0.96f, 0.96f, 1.0f};
    glm::vec4 _pressedColor{0.78f, 0.78f, 0.78f, 1.0f};
    glm::vec4 _disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
    bool _pointerDown = false;
    bool _pointerInside = false;
};

}  // namespace jw::ui
