#pragma once
// Shows a branch of the interface exactly while another object is shown, by the alpha of a canvas
// group instead of the active flag, so everything below stays active and findable (the win
// phrase's words must be, to be cleared before the next phrase is built).

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace jw::game {

class VisibleWith final : public Component {
    JW_COMPONENT(VisibleWith)

public:
    void LateUpdate() override;
    void Reflect(FieldVisitor& v) override { v.Field("_target", _target); }

private:
    Ref<GameObject> _target;
};

}  // namespace jw::game
