#include "engine/softbody/ParticleSolver.h"

#include <algorithm>
#include <cmath>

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
void ParticleSolver::DampRecovery(Actor& a, const StepContext& ctx) {
    const float h = ctx.h;
    if (a.asleep) return;
    a.recoveryScale = 1.0f;
    const float ratio = Finite(a.settings.recoveryDamping) ? std::max(a.settings.recoveryDamping, 0.0f) : 0.0f;
    if (a.settings.kinematic || a.particles.count < 2 || ratio == 0.0f) return;
    const std::uint32_t begin = a.particles.first, end = begin + a.particles.count;
    // One pass gathers the body's rigid motion and how fast it is moving away from its rest
    // shape, posed as the last step left it. A rigid error of that pose (a turn or a shift
    // since) changes nothing: the deformation velocity has no net momentum or spin.
    const glm::mat3 rot = glm::mat3_cast(a.state.rotation);
    const glm::vec3 anchor = V3(_pos[begin]);
    glm::vec3 sumMX(0.0f), sumMV(0.0f), sumL(0.0f), sumMY(0.0f), sumXY(0.0f);
    float sumVY = 0.0f;
    SecondMoments moments;
    for (std::uint32_t i = begin; i < end; ++i) {
        const float m = _rest[i].w;
        const glm::vec3 x = V3(_pos[i]) - anchor;
        const glm::vec3 v = V3(_vel[i]);
        const glm::vec3 y = x - rot * V3(_rest[i]);  // away from the rest shape (plus a rigid offset)
        const glm::vec3 mx = x * m;
        sumMX += mx;
        sumMV += v * m;
        sumL += glm::cross(mx, v);
        sumMY += y * m;
        sumXY += glm::cross(mx, y);
        sumVY += m * glm::dot(v, y);
        moments.Add(mx, x);
    }
    const float mass = a.totalMass;
    const glm::vec3 offset = sumMX / mass;
    const glm::vec3 velocity = sumMV / mass;
    const glm::vec3 spin = LeastSquaresSpin(moments, mass, offset, sumL - glm::cross(offset, sumMV));
    // The rate the deformation grows at: sum of m u . y over the particles, u the deformation
    // velocity. Below zero the body is springing back.
    const float growth = sumVY - glm::dot(velocity, sumMY) - glm::dot(spin, sumXY - glm::cross(offset, sumMY));
    const bool recovering = Finite(spin) && Finite(velocity) && growth < 0.0f;
    float alpha = 0.0f, beta = 0.0f;
    ShapeWeights(a.settings, ctx.h, _settings.iterations, alpha, beta);
    a.recoveryScale = recovering ? 1.0f / (1.0f + ratio / kHalvingRatio) : 1.0f;
    a.shapeAlpha = alpha * a.recoveryScale;
    const bool rolling = a.onCollider && Finite(spin);
    if (!recovering && !rolling) return;
    const float keep = recovering ? std::exp(-2.0f * ratio * WobbleOmega(a.settings) * h) : 1.0f;
    const glm::vec3 lost = rolling ? spin * (std::exp(-kRollingLoss * ratio * h) - 1.0f) : glm::vec3(0.0f);
    for (std::uint32_t i = begin; i < end; ++i) {
        const glm::vec3 r = V3(_pos[i]) - anchor - offset;
        const glm::vec3 rigid = velocity + glm::cross(spin, r);
        const glm::vec3 v = V3(_vel[i]);
        _vel[i] = V4(rigid + (v - rigid) * keep + glm::cross(lost, r));
    }
}

}  // namespace jw::softbody
