#pragma once
// An obstacle that breaks: an intact look and a broken look holding the pieces. Breaking swaps the
// looks and lets the pieces shrink away; the kinds add their sound, pulse and shake. Two roads
// reach it: a particle contact (OnCollision, ignored in the drag-and-drop mechanic) and the trigger
// sphere every merge leaves behind (Break, in every mechanic).

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace jw {
class GameObject;
}

namespace jw::game {

class BreakParts;

class Destroyable : public Component {
    JW_COMPONENT(Destroyable)

public:
    virtual void Break();
    virtual void OnCollision() {}

    void Start() override;
    void Reflect(FieldVisitor& v) override {
        v.Field("_unbroken", _unbroken);
        v.Field("_broken", _broken);
    }

protected:
    // The sound, pulse and shake every kind plays when it breaks.
    static void PlayBreakFeedback(const char* sound);

    Ref<GameObject> _unbroken;
    Ref<GameObject> _broken;
    std::vector<Ref<BreakParts>> _breakParts;
    bool _isFirstMechanics = false;
};

}  // namespace jw::game
