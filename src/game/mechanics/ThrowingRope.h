#pragma once
// interface first written by the letters helper: the slingshot's rope, as far as the spawner and
// the letters use it (they hand it the letter in hand and take it back). The slingshot mechanic
// fills in its anchors and its drawing.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

namespace jw::game {

class ThrowingRope : public Component {
    JW_COMPONENT(ThrowingRope)

public:
    void SetMoveObject(Transform* moveObject) { _moveObject = moveObject; }
    void ClearMoveObject() { _moveObject = nullptr; }
    Transform* MoveObject() const { return _moveObject.Get(); }

private:
    Ref<Transform> _moveObject;
};

}  // namespace jw::game
