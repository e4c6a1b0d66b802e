#pragma once
// Switches the game clock to quarter speed and back, for scene events.

#include "engine/core/Component.h"
#include "engine/ui/MethodList.h"

namespace jw::game {

class SlowmoToggler final : public Component, public ui::INamedMethods {
    JW_COMPONENT(SlowmoToggler)
public:
    void Slowmo(bool slowmo);

    void ListMethods(ui::MethodList& m) override { m.Add("Slowmo", this, &SlowmoToggler::Slowmo); }
};

}  // namespace jw::game
