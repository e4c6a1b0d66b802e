#pragma once
// Alpha, interactability and raycast blocking for a whole branch of the interface. Groups nest:
// going down the hierarchy the alphas multiply and the two flags are and-ed, so a child can
// never be more visible, more interactive or more clickable than the groups above it.

#include "engine/core/Component.h"

namespace jw {
class GameObject;
}

namespace jw::ui {

class CanvasGroup;

struct GroupState {
    float alpha = 1.0f;
    bool interactable = true;
    bool blocksRaycasts = true;

    GroupState With(const CanvasGroup& group) const;
};

class CanvasGroup final : public Component {
    JW_COMPONENT(CanvasGroup)

public:
    float alpha() const { return _alpha; }
    void SetAlpha(float alpha);
    bool interactable() const { return _interactable; }
    void SetInteractable(bool v) { _interactable = v; }
    bool blocksRaycasts() const { return _blocksRaycasts; }
    void SetBlocksRaycasts(bool v) { _blocksRaycasts = v; }

    // What applies to `object`: every enabled group on it and on its ancestors.
    static GroupState Resolve(const GameObject& object);

    void Reflect(FieldVisitor& v) override {
        v.Field("_alpha", _alpha);
        v.Field("_interactable", _interactable);
        v.Field("_blocksRaycasts", _blocksRaycasts);
    }

private:
    float _alpha = 1.0f;
    bool _interactable = true;
    bool _blocksRaycasts = true;
};

}  // namespace jw::ui
