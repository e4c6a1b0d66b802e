#pragma once
// On a mechanic's card on the menu: the stars won there out of the stars its levels hold,
// "12/75", from the best kept per level (StarProgress).

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Text.h"
#include "game/puzzle/Mechanic.h"

namespace jw::game {

class MechanicStars final : public Component {
    JW_COMPONENT(MechanicStars)

public:
    void Start() override;
    void Reflect(FieldVisitor& v) override {
        v.Field("_mechanics", _mechanics);
        v.Field("_levelCount", _levelCount);
        v.Field("_label", _label);
    }

private:
    Mechanic _mechanics = Mechanic::Drop;  // stored as its number in scene files
    int _levelCount = 0;                   // the levels in that mechanic's list
    Ref<ui::Text> _label;
};

}  // namespace jw::game
