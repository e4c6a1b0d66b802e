#pragma once
// A line the letter in hand is tied to while it is aimed (the slingshot's rope). The spawner ties
// the letter on when it arrives at the aiming point; the letter unties itself when it leaves.

#include "engine/core/Component.h"

namespace jw {
class Transform;
}

namespace jw::game {

class LetterTether : public Component {
public:
    virtual void SetMoveObject(Transform* moveObject) = 0;
    virtual void ClearMoveObject() = 0;
};

}  // namespace jw::game
