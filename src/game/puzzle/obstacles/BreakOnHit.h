#pragma once
// On an obstacle's intact collider: when particles of a letter pushed on it during a solver step,
// tells the obstacle it was hit (Destroyable::OnCollision, which the drag-and-drop mechanic
// ignores), so a thrown letter breaks a box, a pane or an ice cube it strikes. The collider's
// ColliderAdapter sums the particles' push only for a body they may push, so the object carries a
// Rigidbody with every axis frozen: it feels the hit and does not move.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace jw::softbody {
class ColliderAdapter;
class SoftBodySolver;
}  // namespace jw::softbody

namespace jw::game {

class BreakOnHit final : public Component {
    JW_COMPONENT(BreakOnHit)

public:
    void Reflect(FieldVisitor& v) override { v.Field("_leastPush", _leastPush); }
    void OnEnable() override;
    void OnDisable() override;

private:
    void AfterStep();

    float _leastPush = 0.001f;  // of the particles' impulse on the collider in one step
    Ref<softbody::ColliderAdapter> _adapter;
    Ref<softbody::SoftBodySolver> _solver;
    int _subscription = 0;
};

}  // namespace jw::game
