#pragma once
// The places of a mechanic scene's letters: where the waiting letter is parked, the aiming point
// of the letter in hand, and the left and right bounds of sideways movement. Set in the scene.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

namespace jw::game {

class SpawnPoint final : public Component {
    JW_COMPONENT(SpawnPoint)

public:
    Transform* FirstSpawnPoint() const { return &*_spawnPoint; }
    Transform* MovePoint() const { return &*_movePoint; }
    Transform* LeftMoveLimit() const { return &*_leftMoveLimit; }
    Transform* RightMoveLimit() const { return &*_rightMoveLimit; }

    void Reflect(FieldVisitor& v) override {
        v.Field("_spawnPoint", _spawnPoint);
        v.Field("_movePoint", _movePoint);
        v.Field("_leftMoveLimit", _leftMoveLimit);
        v.Field("_rightMoveLimit", _rightMoveLimit);
    }

private:
    Ref<Transform> _spawnPoint;
    Ref<Transform> _movePoint;
    Ref<Transform> _leftMoveLimit;
    Ref<Transform> _rightMoveLimit;
};

}  // namespace jw::game
