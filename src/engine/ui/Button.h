#pragma once
// A selectable that runs its click event when it is pressed and released over itself while
// interactable. Code adds listeners with onClick().AddListener(fn); scene files bind calls in
// the "_onClick" field.

#include "engine/ui/Selectable.h"
#include "engine/ui/UiEvent.h"

namespace jw::ui {

class Button final : public Selectable, public IPointerClickHandler {
    JW_COMPONENT(Button)

public:
    UiEvent& onClick() { return _onClick; }
    // What a click does, also for code that clicks on the player's behalf (keys, bots).
    void Press();

    void Awake() override;
    void OnPointerClick(const PointerEventData& data) override;

    void Reflect(FieldVisitor& v) override {
        Selectable::Reflect(v);
        v.Field("_onClick", _onClick);
    }

private:
    UiEvent _onClick;
};

}  // namespace jw::ui
