#pragma once
// Switches between the throwing mechanics (one scene each) and the menu by build index; bound to
// interface buttons in scene data.

#include "engine/core/Component.h"
#include "engine/ui/MethodList.h"

namespace jw::game {

class MechanicsPicker final : public Component, public ui::INamedMethods {
    JW_COMPONENT(MechanicsPicker)

public:
    // Single mode: at the end of this frame every open scene is closed and replaced, and the clock
    // runs at normal speed again. A bad index loads nothing (the scene manager reports it).
    void LoadScene(int sceneID);

    void ListMethods(ui::MethodList& m) override { m.Add("LoadScene", this, &MechanicsPicker::LoadScene); }
};

}  // namespace jw::game
