#include "engine/softbody/ParticleSolver.h"

#include <algorithm>
#include <cmath>

#include "engine/softbody/BodyKernels.h"
#include "engine/softbody/SolverMath.h"
#include "engine/softbody/StepContext.h"

namespace jw::softbody {

using namespace solver;

namespace {

// The recovery damping ratio at which the shape's pull back towards its rest shape is halved
// while the body springs back. Much weaker than that and a body that landed hard stays squashed
// long enough to fall asleep so.
constexpr float kHalvingRatio = 3.0f;
// A body rolling over a collider squashes at the front of its contact patch and springs back at
// the back at every turn, so the same damping costs it spin: this many per second per unit of
// recovery damping ratio.
constexpr float kRollingLoss = 4.0f;

}  // namespace

void ParticleSolver::MarkBodiesOnColliders() {
    // A body's collider contacts hold only its own particles.
    for (std::size_t k = 0; k < _order.size(); ++k)
        _actors[_order[k]].onCollider = k < _bodyColliders.size() && !_bodyColliders[k].contacts.empty();
}

// A body that hits the floor squashes, and its shape then pushes it back at the wobble (or, past
// the squash the goals allow, the local) frequency. Left alone that spring-back returns nearly
// all the energy of the fall within a frame or two, as a hop. So, once a substep, each body is
// asked whether it is springing back towards its rest shape or being squashed or stretched away
// from it. While it springs back
// - its shape pulls its particles back with a weaker weight in the next substeps (the pull is
//   what lifts the body off the floor; damping velocities alone cannot slow it, as the pull acts
//   on positions within the substep), and
// - its deformation velocity (what is left of its particles' velocities once its rigid motion, the
//   centre's velocity and the best-fit spin, is taken out) is damped.
// Being squashed is left alone. The squash goes as deep as before, is held for several frames as
// the body rises out of it, and the energy leaves as a short wobble instead of a hop. Damping
// only the deformation keeps the body's momentum and angular momentum, so its flight, its spin
// and what it pushes are unchanged.
RecoveryDamping ParticleSolver::DampRecovery(Actor& a, const StepContext& ctx, const DeformationSums& sums) {
    const float h = ctx.h;
    RecoveryDamping damping;
    if (a.asleep) return damping;
    a.recoveryScale = 1.0f;
    const float ratio = RecoveryRatio(a.settings);
    if (a.settings.kinematic || a.particles.count < 2 || ratio == 0.0f) return damping;
    // The velocity update gathered the body's rigid motion and how fast it is moving away from
    // its rest shape, posed as the last step left it. A rigid error of that pose (a turn or a
    // shift since) changes nothing: the deformation velocity has no net momentum or spin.
    const float mass = a.totalMass;
    const glm::vec3 offset = sums.mx / mass;
    const glm::vec3 velocity = sums.mv / mass;
    const glm::vec3 spin = LeastSquaresSpin(sums.moments, mass, offset, sums.l - glm::cross(offset, sums.mv));
    // The rate the deformation grows at: sum of m u . y over the particles, u the deformation
    // velocity. Below zero the body is springing back.
    const float growth = sums.vy - glm::dot(velocity, sums.my) - glm::dot(spin, sums.xy - glm::cross(offset, sums.my));
    const bool recovering = Finite(spin) && Finite(velocity) && growth < 0.0f;
    float alpha = 0.0f, beta = 0.0f;
    ShapeWeights(a.settings, ctx.h, _settings.iterations, alpha, beta);
    a.recoveryScale = recovering ? 1.0f / (1.0f + ratio / kHalvingRatio) : 1.0f;
    a.shapeAlpha = alpha * a.recoveryScale;
    const bool rolling = a.onCollider && Finite(spin);
    if (!recovering && !rolling) return damping;
    // Applied to each particle on the way through the next pass over the body.
    damping.on = true;
    damping.keep = recovering ? std::exp(-2.0f * ratio * WobbleOmega(a.settings) * h) : 1.0f;
    damping.lost = rolling ? spin * (std::exp(-kRollingLoss * ratio * h) - 1.0f) : glm::vec3(0.0f);
    damping.anchor = V3(_pos[a.particles.first]);
    damping.offset = offset;
    damping.velocity = velocity;
    damping.spin = spin;
    return damping;
}

}  // namespace jw::softbody
