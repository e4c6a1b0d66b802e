#pragma once
// Runs an event when a key goes down, so a scene can bind a key to a method without code:
// Escape (also the phone's back button) to "ScreenSwithcer.PauseGame", say. The key is named in
// the scene file ("Escape", "Space", "F1", "A", "0", ...).

#include <string>

#include "engine/core/Component.h"
#include "engine/input/Key.h"
#include "engine/ui/UiEvent.h"

namespace jw::ui {

class KeyShortcut final : public Component {
    JW_COMPONENT(KeyShortcut)

public:
    input::Key key() const { return _parsed; }
    void SetKey(input::Key key);
    UiEvent& onPressed() { return _onPressed; }

    void Awake() override;
    void Update() override;

    void Reflect(FieldVisitor& v) override {
        v.Field("_key", _key);
        v.Field("_onPressed", _onPressed);
    }

private:
    std::string _key = "Escape";
    input::Key _parsed = input::Key::Unknown;
    UiEvent _onPressed;
};

}  // namespace jw::ui
