#pragma once
// The short-lived trigger sphere a merge leaves where the new letter stands: for one second every
// obstacle tagged "breakable" that it reaches breaks, in every mechanic.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace jw::game {

class MergeCollider final : public Component {
    JW_COMPONENT(MergeCollider)

public:
    // How far from the new letter's centre the sphere reaches.
    static constexpr float kReach = 3.0f;

    void OnEnable() override;
    void OnTriggerEnter(Component& otherCollider) override;

private:
    Ref<Component> _sphereCollider;
};

}  // namespace jw::game
