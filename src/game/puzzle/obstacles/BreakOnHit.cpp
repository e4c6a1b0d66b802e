/*
 * Turns the solver's contact reports into hits on the obstacle this object belongs to. OnEnable
 * subscribes to a solver, AfterStep weighs the collider's summed push at each report, and
 * OnDisable ends the subscription.
 */
#include "game/puzzle/obstacles/BreakOnHit.h"

#include <glm/glm.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/softbody/ColliderAdapter.h"
#include "engine/softbody/SoftBodySolver.h"
#include "game/puzzle/obstacles/Destroyable.h"

namespace jw::game {

void BreakOnHit::OnEnable() {
    _adapter = GetComponent<softbody::ColliderAdapter>();
    softbody::SoftBodySolver* solver = gameObject().GetComponentInParent<softbody::SoftBodySolver>();
    // An obstacle need not sit under the solver's object; the scene's solver serves then.
    if (!solver) solver = scene().FindObjectOfType<softbody::SoftBodySolver>();
    _solver = solver;
    if (!solver) return;
    // The solver hands out its report after the step, when every collider's push is summed.
    _subscription =
        solver->AddContactListener([this](softbody::SoftBodySolver&, const softbody::ContactReport&) { AfterStep(); });
}

void BreakOnHit::OnDisable() {
    if (softbody::SoftBodySolver* solver = _solver.Get()) solver->RemoveContactListener(_subscription);
    _subscription = 0;
}

void BreakOnHit::AfterStep() {
    softbody::ColliderAdapter* adapter = _adapter.Get();
    softbody::SoftBodySolver* solver = _solver.Get();
    // The collider id is looked up in the solver listened to, so an adapter attached to another
    // one is passed over.
    if (!adapter || !solver || adapter->solver() != solver) return;
    const softbody::ColliderImpulse push = solver->solver().ColliderImpulseOf(adapter->colliderId());
    // The push must exceed the threshold: at the default, a length of exactly 0.001 is no hit.
    if (glm::length(push.linear) <= _leastPush) return;
    if (Destroyable* obstacle = gameObject().GetComponentInParent<Destroyable>(true)) obstacle->OnCollision();
}

}  // namespace jw::game
