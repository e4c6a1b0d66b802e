#pragma once
// The slingshot's rope: a three-point line from one anchor through the letter in hand to the other.
// The spawner hands it the letter when it arrives at the aiming point; the mover and the letter take
// it back when the letter leaves. With nothing held the rope is a straight line between the anchors.

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "game/puzzle/LetterTether.h"

namespace jw::render {
class LineRenderer;
}

namespace jw::game {

class RopePoint;

class ThrowingRope : public LetterTether {
    JW_COMPONENT(ThrowingRope)

public:
    void OnEnable() override;
    void Update() override;

    void SetMoveObject(Transform* moveObject) override { _moveObject = moveObject; }
    void ClearMoveObject() override { _moveObject = nullptr; }
    Transform* MoveObject() const { return _moveObject.Get(); }

private:
    // Fewer than two anchors make this fail every frame, as a rope without ends should.
    void RenderRope();

    Ref<Transform> _moveObject;
    std::vector<Ref<RopePoint>> _ropePoints;
    Ref<render::LineRenderer> _lineRenderer;
};

}  // namespace jw::game
