#pragma once
// What Escape (the phone's back button) does in a scene: opens a panel, and a second press closes
// it again. In a level the panel is the pause panel and the game pauses and resumes with it,
// exactly as the pause and resume buttons do; on the menu it is the panel that asks whether to
// quit, whose quit button ends the game (only where the platform can quit: not in a browser).

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/MethodList.h"

namespace jw {
class GameObject;
}

namespace jw::game {

class BackKey final : public Component, public ui::INamedMethods {
    JW_COMPONENT(BackKey)
public:
    void Toggle();
    void Quit();

    void Reflect(FieldVisitor& v) override {
        v.Field("_panel", _panel);
        v.Field("_pausesGame", _pausesGame);
    }
    void ListMethods(ui::MethodList& m) override {
        m.Add("Toggle", this, &BackKey::Toggle);
        m.Add("Quit", this, &BackKey::Quit);
    }

private:
    Ref<GameObject> _panel;
    bool _pausesGame = false;  // the panel is the pause panel: the level's clock stops while it is open
};

}  // namespace jw::game
