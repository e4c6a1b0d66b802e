#include "engine/softbody/ParticleSolver.h"

#include <algorithm>
#include <cmath>

#include "engine/softbody/BestFitRotation.h"
#include "engine/softbody/BodyKernels.h"
#include "engine/softbody/ContactKernels.h"
#include "engine/softbody/SolverMath.h"
#include "engine/softbody/StepContext.h"

namespace jw::softbody {

using namespace solver;

namespace {

// The share of a body's particles that may still move while the body counts as at rest.
constexpr float kJigglingShare = 1.0f / 16.0f;

// Particles looked at together when asking whether the game touched an asleep body.
constexpr std::uint32_t kTouchRun = 16;

// a != b, component by component as the comparison operator does (NaN differs from everything,
// -0 equals 0), without stopping at the first difference.
inline bool Differs(const glm::vec4& a, const glm::vec4& b) {
    return (a.x != b.x) | (a.y != b.y) | (a.z != b.z) | (a.w != b.w);
}

}  // namespace

// The step as its stage list. Each stage runs over every awake body (side by side where the
// bodies are independent) before the next starts; the pair cache is refreshed once the substep's
// positions are predicted and judges their drift once the substep has settled them. Stages that
// follow one another without needing the other bodies in between run as one pass over each body:
// a substep's velocities with the next substep's prediction, and the last substep's velocities with
// what the particles carry into the next step and the bodies' fit.
void ParticleSolver::Step(float dt) {
    if (!Finite(dt) || dt <= 0.0f) return;
    StepContext ctx(std::min(dt, 0.25f), _timing ? &_stageTimes : nullptr);
    BeginStep(ctx);
    if (Quiet()) {
        // The pair lists and the last report still hold; only the step's bookkeeping is left.
        ctx.Lap(Stage::BeginStep);
        EndStep(ctx);
        ctx.Lap(Stage::EndStep);
        UpdateSleep(ctx);
        ctx.Lap(Stage::UpdateSleep);
        return;
    }
    PlanSubsteps(ctx);
    ctx.Lap(Stage::BeginStep);
    ctx.BeginSubstep(0);
    Predict(ctx);
    ctx.Lap(Stage::Predict);
    for (int sub = 0; sub < ctx.substeps; ++sub) {
        RefreshPairs(ctx);
        ctx.Lap(Stage::RefreshPairs);
        FindColliderContacts();
        ctx.Lap(Stage::FindColliderContacts);
        for (int it = 0; it < _settings.iterations; ++it) {
            ProjectShapes();
            ctx.Lap(Stage::ShapeMatching);
            SolveParticleContacts(ctx);
            ctx.Lap(Stage::SolveParticleContacts);
            SolveColliderContacts(ctx);
            ctx.Lap(Stage::SolveColliderContacts);
        }
        if (sub + 1 < ctx.substeps) {
            UpdateVelocitiesAndPredict(ctx);
            ctx.Lap(Stage::UpdateVelocities);
        }
    }
    FinishSubsteps(ctx);
    ctx.Lap(Stage::EndStep);
    BuildReport();
    ctx.Lap(Stage::BuildReport);
    UpdateSleep(ctx);
    ctx.Lap(Stage::UpdateSleep);
}

bool ParticleSolver::Quiet() const {
    if (!_pairCache.valid()) return false;
    for (std::uint32_t s : _order) {
        const Actor& a = _actors[s];
        if (a.particles.count > 0 && !a.asleep && !(a.settings.kinematic && a.held && a.posed)) return false;
    }
    return true;
}

void ParticleSolver::BeginStep(StepContext& ctx) {
    const float dt = ctx.dt;
    _pairCache.BeginStep(_order.size(), _maxRadius, std::max(_settings.collisionMargin, _settings.contactReportMargin));
    for (Collider& c : _colliders) c.impulse = {};
    WakeNearMovers();
    const float maxAng = _settings.maxAngularSpeed;
    _stepInvMass.resize(_pos.size());
    // Each body guards and pushes only its own particles: side by side.
    _pool->ParallelFor(_order.size(), 2, [&](std::size_t k) {
        Actor& a = _actors[_order[k]];
        const std::uint32_t begin = a.particles.first, end = begin + a.particles.count;
        a.startSpeed2 = 0.0f;
        glm::vec4* const pos = _pos.data();
        glm::vec4* const prev = _prev.data();
        glm::vec4* const vel = _vel.data();
        glm::vec4* const angVel = _angVel.data();
        glm::vec4* const force = _force.data();
        const glm::vec4* const rest = _rest.data();
        const float* const invMass = _invMass.data();
        if (a.particles.count == 0) return;
        if (a.settings.kinematic) {
            for (std::uint32_t i = begin; i < end; ++i) force[i] = glm::vec4(0.0f);
            std::fill(_stepInvMass.begin() + begin, _stepInvMass.begin() + end, 0.0f);
            MeasureDrift(k);
            return;
        }
        if (a.asleep) {
            // Anything the game wrote to an asleep body's particles since it fell asleep (a
            // force, a velocity, a spin, a new position; NaN too) wakes it.
            // Looked at a run of particles at a time without a branch per value: nearly every
            // asleep body is untouched, and this runs for every one of them every step.
            const glm::vec4 spin = V4(a.lastSpin), zero(0.0f);
            bool touched = false;
            for (std::uint32_t run = begin; run < end && !touched; run += kTouchRun) {
                const std::uint32_t runEnd = std::min(end, run + kTouchRun);
                for (std::uint32_t i = run; i < runEnd; ++i) {
                    touched |= Differs(force[i], zero) | Differs(vel[i], zero) | Differs(angVel[i], spin) |
                               Differs(pos[i], prev[i]);
                }
            }
            if (!touched) {
                std::fill(_stepInvMass.begin() + begin, _stepInvMass.begin() + end, 0.0f);
                return;
            }
            Wake(a);
        }
        std::copy(_invMass.begin() + begin, _invMass.begin() + end, _stepInvMass.begin() + begin);
        // Guard against whatever the game wrote since the last step, then apply forces.
        ForcePass pass;
        pass.pos = pos;
        pass.vel = vel;
        pass.angVel = angVel;
        pass.force = force;
        pass.prev = prev;
        pass.rest = rest;
        pass.invMass = invMass;
        pass.first = begin;
        pass.count = a.particles.count;
        pass.dt = dt;
        pass.centre = a.state.centre;
        pass.lastSpin = a.lastSpin;
        pass.anchor = Finite(pos[begin]) ? V3(pos[begin]) : a.state.centre;
        const ForceResult forces = ApplyBodyForces(pass);
        float maxSpeed2 = forces.maxSpeed2;
        // A change of the particles' angular velocity turns the whole body: the mean change is
        // added as a rigid spin about the centre of mass, limited to the largest allowed spin.
        const glm::vec3 wanted = forces.spin / static_cast<float>(a.particles.count);
        glm::vec3 delta = ClampLength(wanted, maxAng) - a.lastSpin;
        if (Finite(delta) && glm::dot(delta, delta) > 1e-12f) {
            SpinPass spin;
            spin.pos = pos;
            spin.vel = vel;
            spin.first = begin;
            spin.count = a.particles.count;
            spin.delta = delta;
            spin.centre = pass.anchor + forces.mx / a.totalMass;
            maxSpeed2 = SpinBody(spin);
            a.lastSpin += delta;
        }
        a.startSpeed2 = maxSpeed2;
        MeasureDrift(k);
    });
    float maxSpeed2 = 0.0f;
    for (std::uint32_t slot : _order) maxSpeed2 = std::max(maxSpeed2, _actors[slot].startSpeed2);
    for (std::uint32_t slot : _order) {
        Actor& a = _actors[slot];
        if (a.settings.kinematic) a.kinematicFrom = Pose{a.state.origin, a.state.rotation, a.scale};
    }
    _lastMaxSpeed = std::max(_lastMaxSpeed, std::sqrt(maxSpeed2));
    // The substeps follow from the speeds the step starts with.
    ctx.substeps = _lastSubsteps = ChooseSubsteps(dt);
    ctx.h = dt / static_cast<float>(ctx.substeps);
    // Held particles must still start to fall: never hold above half of what gravity adds in a step.
    ctx.holdSpeed = std::min(_settings.sleepThreshold, 0.5f * glm::length(_gravity) * dt);
}

void ParticleSolver::PlanSubsteps(StepContext& ctx) {
    const float dt = ctx.dt;
    _stepStart.resize(_pos.size());  // filled body by body with the collider candidates
    // Room for the fastest particle's travel over the step and what gravity adds to it; a body
    // that goes further is tested in full.
    const float g = glm::length(_gravity);
    FindColliderCandidates(ctx.substeps, 2.0f * (_lastMaxSpeed + g * dt) * dt + _maxRadius);
    ctx.allAwake = true;
    for (std::uint32_t s : _order) {
        Actor& a = _actors[s];
        ShapeWeights(a.settings, ctx.h, _settings.iterations, a.shapeAlpha, a.shapeBeta);
        a.shapeAlpha *= a.recoveryScale;
        ctx.allAwake = ctx.allAwake && !a.asleep;
    }
    // Velocities are settled at a step boundary: the lists must also cover the first substep's
    // travel. Counting the whole step's travel here instead would rebuild the lists on every step
    // that anything moves at a walking pace, which a pile settling after a landing does for
    // seconds.
    _pairCache.CheckStepTravel(_lastMaxSpeed * ctx.h);
}

void ParticleSolver::MeasureDrift(std::size_t k) {
    const Actor& a = _actors[_order[k]];
    _pairCache.MeasureDrift(k, _pos, a.particles.first, a.particles.count);
}

int ParticleSolver::ChooseSubsteps(float dt) const {
    int n = _settings.substeps;
    if (_minRadius > 0.0f) {
        const float travel = std::min(_lastMaxSpeed, _settings.maxSpeed) * dt;
        const float need = std::ceil(travel / _minRadius);
        if (need > static_cast<float>(n))
            n = static_cast<int>(std::min(need, static_cast<float>(_settings.maxSubsteps)));
    }
    return std::clamp(n, _settings.substeps, _settings.maxSubsteps);
}

void ParticleSolver::Predict(const StepContext& ctx) {
    // Bodies predict their own particles and bounds, side by side.
    ForEachActor([&](Actor& a) { PredictActor(a, ctx, RecoveryDamping{}); });
    PredictColliders(ctx);
}

void ParticleSolver::PredictActor(Actor& a, const StepContext& ctx, const RecoveryDamping& damping) {
    if (a.asleep) return;  // still where its last bounds were taken
    const float h = ctx.h;
    const std::uint32_t begin = a.particles.first, end = begin + a.particles.count;
    glm::vec4 lo(1e30f), hi(-1e30f);
    // Plain pointers: stores through the vectors' own would make every load wait for them.
    glm::vec4* const pos = _pos.data();
    glm::vec4* const prev = _prev.data();
    glm::vec4* const vel = _vel.data();
    if (a.settings.kinematic) {
        const float t1 = ctx.t1;
        const glm::vec3 p = glm::mix(a.kinematicFrom.position, a.kinematicTo.position, t1);
        const glm::quat q = glm::slerp(a.kinematicFrom.rotation, a.kinematicTo.rotation, t1);
        const glm::mat3 r = glm::mat3_cast(q);
        const float invH = 1.0f / h;
        a.posed = true;
        for (std::uint32_t i = begin; i < end; ++i) {
            prev[i] = pos[i];
            pos[i] = V4(p + r * (a.centreInBody + V3(_rest[i])));
            vel[i] = (pos[i] - prev[i]) * invH;
            lo = glm::min(lo, glm::min(pos[i], prev[i]));
            hi = glm::max(hi, glm::max(pos[i], prev[i]));
        }
    } else {
        PredictPass pass;
        pass.pos = pos;
        pass.prev = prev;
        pass.vel = vel;
        pass.start = _stepStart.data();
        pass.first = begin;
        pass.count = a.particles.count;
        pass.gravityStep = V4(_gravity * h);
        pass.keep = _settings.airDamping > 0.0f ? std::max(0.0f, 1.0f - _settings.airDamping * h) : 1.0f;
        pass.maxSpeed = _settings.maxSpeed;
        pass.h = h;
        pass.travel2 = a.stepTravel2;
        pass.damping = damping;
        const PredictResult r = PredictBody(pass);
        lo = r.lo;
        hi = r.hi;
        a.stepTravel2 = r.travel2;
    }
    const float r = a.particles.count ? _radius[begin] : 0.0f;
    a.boxMin = V3(lo) - glm::vec3(r);
    a.boxMax = V3(hi) + glm::vec3(r);
}

void ParticleSolver::PredictColliders(const StepContext& ctx) {
    const float t0 = ctx.t0, t1 = ctx.t1;
    const float reach = _maxRadius + _settings.collisionMargin;
    for (Collider& c : _colliders) {
        if (!c.alive) continue;
        c.startPos = glm::mix(c.fromPos, c.toPos, t0);
        c.endPos = glm::mix(c.fromPos, c.toPos, t1);
        c.startRot = glm::slerp(c.fromRot, c.toRot, t0);
        c.endRot = glm::slerp(c.fromRot, c.toRot, t1);
        glm::vec3 aMin, aMax, bMin, bMax;
        Bounds(c.shape.LocalMin(), c.shape.LocalMax(), c.startPos, c.startRot, aMin, aMax);
        Bounds(c.shape.LocalMin(), c.shape.LocalMax(), c.endPos, c.endRot, bMin, bMax);
        c.boxMin = glm::min(aMin, bMin) - glm::vec3(reach);
        c.boxMax = glm::max(aMax, bMax) + glm::vec3(reach);
    }
}

void ParticleSolver::RefreshPairs(StepContext& ctx) {
    // The neighbour search's broad phase reads the bodies' bounds as this substep predicted them.
    if (_pairCache.searchDue()) {
        _pairBodies.resize(_order.size());
        for (std::size_t k = 0; k < _order.size(); ++k) {
            const Actor& a = _actors[_order[k]];
            _pairBodies[k] = PairBody{a.boxMin,
                                      a.boxMax,
                                      a.particles.first,
                                      a.particles.count,
                                      static_cast<std::int32_t>(_order[k]),
                                      a.settings.kinematic};
        }
    }
    _pairCache.Refresh(PairInputs{_pos, _radius, _friction, _stepInvMass, _pairBodies, ctx.allAwake, _pool.get()},
                       ctx.substep == 0);
    ctx.pairs = _pairCache.view();
}

void ParticleSolver::UpdateVelocitiesAndPredict(StepContext& ctx) {
    // Drift is judged from where the substeps leave the particles: how hard shape and contacts
    // push a loaded particle to and fro inside a substep does not matter, only where it ends up.
    const DriftProbe probe = _pairCache.Probe(_pos.size());
    MarkBodiesOnColliders();
    ctx.BeginSubstep(ctx.substep + 1);
    _pool->ParallelFor(_order.size(), 2, [&](std::size_t k) {
        Actor& a = _actors[_order[k]];
        const DeformationSums sums = UpdateVelocitiesActor(k, a, probe, ctx);
        PredictActor(a, ctx, DampRecovery(a, ctx, sums));
    });
    _pairCache.EndSubstep();
    PredictColliders(ctx);
}

void ParticleSolver::FinishSubsteps(const StepContext& ctx) {
    const DriftProbe probe = _pairCache.Probe(_pos.size());
    MarkBodiesOnColliders();
    _pool->ParallelFor(_order.size(), 2, [&](std::size_t k) {
        Actor& a = _actors[_order[k]];
        const DeformationSums sums = UpdateVelocitiesActor(k, a, probe, ctx);
        SettleActor(a, ctx, DampRecovery(a, ctx, sums));
        EndStepActor(a, ctx);
    });
    _pairCache.EndSubstep();
    float maxSpeed2 = 0.0f;
    for (std::uint32_t slot : _order) maxSpeed2 = std::max(maxSpeed2, _actors[slot].settledSpeed2);
    _lastMaxSpeed = std::sqrt(maxSpeed2);
    EndStepColliders();
}

DeformationSums ParticleSolver::UpdateVelocitiesActor(std::size_t k, Actor& a, const DriftProbe& probe,
                                                      const StepContext& ctx) {
    const std::uint32_t begin = a.particles.first, end = begin + a.particles.count;
    const glm::vec4* const pos = _pos.data();
    // A list taken this substep starts from here, asleep bodies' particles included.
    if (probe.wideTo) std::copy(pos + begin, pos + end, probe.wideTo + begin);
    if (probe.listTo) std::copy(pos + begin, pos + end, probe.listTo + begin);
    if (a.asleep) return {};
    // Kinematic particles were put in place by the prediction and stay there; their drift
    // counts all the same. A list just taken has none. A body the recovery damping may act on
    // has the sums it needs gathered on the way.
    VelocityPass pass;
    pass.pos = pos;
    pass.prev = _prev.data();
    pass.vel = _vel.data();
    pass.rest = _rest.data();
    pass.wideFrom = probe.wideFrom;
    pass.listFrom = probe.listFrom;
    pass.first = begin;
    pass.count = a.particles.count;
    pass.invH = 1.0f / ctx.h;
    pass.maxSpeed = _settings.maxSpeed;
    pass.velocities = !a.settings.kinematic;
    pass.gather = !a.settings.kinematic && a.particles.count >= 2 && RecoveryRatio(a.settings) != 0.0f;
    if (pass.gather) pass.rotation = glm::mat3_cast(a.state.rotation);
    const VelocityResult r = UpdateBodyVelocities(pass);
    if (probe.wideFrom) probe.wide2[k] = r.wide2;
    if (probe.listFrom) probe.list2[k] = r.list2;
    return r.sums;
}

void ParticleSolver::SettleActor(Actor& a, const StepContext& ctx, const RecoveryDamping& damping) {
    // What a particle carries into the next step, judged by its motion over the whole step:
    // - moved less than the rest threshold: put back where the step found it, at rest, so a pile
    //   rests instead of creeping;
    // - its last substep's velocity disagrees with its motion over the step by more than
    //   gravity explains: its shape and its contacts were pushing it to and fro (a loaded
    //   particle in a pile), and the step's motion is the velocity it really has (a body
    //   turning fast bends a particle's path within the step; a quarter of its speed on top of
    //   the tolerance covers spins up to the largest allowed);
    // - otherwise it keeps its last substep's velocity.
    // The same pass takes the recovery damping before and the sums of the body's fit after.
    a.settledSpeed2 = 0.0f;
    if (a.settings.kinematic || a.asleep || a.particles.count == 0) return;
    const float dt = ctx.dt;
    const float hold = ctx.holdSpeed * dt;
    SettlePass pass;
    pass.pos = _pos.data();
    pass.vel = _vel.data();
    pass.start = _stepStart.data();
    pass.rest = _rest.data();
    pass.first = a.particles.first;
    pass.count = a.particles.count;
    pass.invDt = 1.0f / dt;
    pass.hold2 = hold * hold;
    pass.tolerance = 0.5f + glm::length(_gravity) * dt;
    pass.damping = damping;
    const SettleResult r = SettleBody(pass);
    // At rest: all but a few of its particles stayed put and the body as a whole did not
    // move. The few may be wedged between neighbours in a loaded pile and jiggle to and fro
    // for as long as the pile stands; counting them in would keep the whole pile awake.
    const float n = static_cast<float>(a.particles.count);
    const glm::vec3 meanShift = glm::vec3(r.shift) / n;
    a.held = static_cast<float>(r.moving) <= kJigglingShare * n && glm::dot(meanShift, meanShift) < pass.hold2;
    a.settledSpeed2 = r.maxSpeed2;
    FitActor(a, r.fit);
}

void ParticleSolver::FitActor(Actor& a) {
    if (a.particles.count == 0) return;
    FitActor(a, kernels::FitSumsScalar(_pos.data(), _vel.data(), _rest.data(), a.particles.first, a.particles.count));
}

void ParticleSolver::FitActor(Actor& a, const FitSums& sums) {
    const std::uint32_t begin = a.particles.first;
    const glm::vec3 anchor = sums.anchor;
    const float invM = 1.0f / a.totalMass;
    const glm::vec3 offset = sums.mx * invM;
    ActorState& s = a.state;
    s.centre = anchor + offset;
    s.linearVelocity = sums.mv * invM;
    ExtractRotation(glm::mat3(sums.a0, sums.a1, sums.a2), s.rotation, 6);
    const glm::mat3 r = glm::mat3_cast(s.rotation);
    s.origin = s.centre - r * a.centreInBody;
    s.boundsMin = sums.lo + anchor - glm::vec3(_radius[begin]);
    s.boundsMax = sums.hi + anchor + glm::vec3(_radius[begin]);

    // The spin that best explains the particle velocities as the body is shaped now (least
    // squares, with the inertia of the current shape): taking part of it away, or pulling
    // velocities towards it, can only remove energy.
    const glm::vec3 omega = LeastSquaresSpin(sums.moments, a.totalMass, offset, sums.l - glm::cross(offset, sums.mv));
    s.angularVelocity = Finite(omega) ? omega : glm::vec3(0.0f);
}

void ParticleSolver::EndStep(const StepContext& ctx) {
    ForEachActor([&](Actor& a) { EndStepActor(a, ctx); });
    EndStepColliders();
}

void ParticleSolver::EndStepActor(Actor& a, const StepContext& ctx) {
    const std::uint32_t begin = a.particles.first;
    if (a.particles.count == 0 || a.asleep) return;
    const float dt = ctx.dt;
    if (a.settings.kinematic) {
        a.state.origin = a.kinematicTo.position;
        a.state.rotation = a.kinematicTo.rotation;
        a.state.centre = a.state.origin + a.state.rotation * a.centreInBody;
        a.state.linearVelocity = (a.kinematicTo.position - a.kinematicFrom.position) / dt;
        a.state.angularVelocity = glm::vec3(0.0f);
        a.kinematicFrom = a.kinematicTo;
        return;
    }
    // A free body awake at a step's end has been settled, and fitted on the way (SettleActor).
    ActorState& s = a.state;
    // Damp the wobble: pull each particle's velocity towards the rigid motion of its body.
    // The spin is limited here too, by taking the excess out of every particle.
    const glm::vec3 spin = ClampLength(s.angularVelocity, _settings.maxAngularSpeed);
    const glm::vec3 excess = s.angularVelocity - spin;
    const float rate = 2.0f * Clamp01(a.settings.damping) * WobbleOmega(a.settings);
    const float beta = 1.0f - std::exp(-rate * dt);
    WobblePass pass;
    pass.pos = _pos.data();
    pass.vel = _vel.data();
    pass.angVel = _angVel.data();
    pass.first = begin;
    pass.count = a.particles.count;
    pass.centre = s.centre;
    pass.linear = s.linearVelocity;
    pass.spin = spin;
    pass.excess = excess;
    pass.beta = beta;
    DampBodyWobble(pass);
    s.angularVelocity = spin;
    a.lastSpin = spin;
}

void ParticleSolver::EndStepColliders() {
    for (Collider& c : _colliders) {
        c.fromPos = c.toPos;
        c.fromRot = c.toRot;
    }
}

void ParticleSolver::BuildReport() {
    const float margin = _settings.contactReportMargin;
    const PairView pairs = _pairCache.view();
    const std::size_t count = std::min(pairs.pairs.size(), pairs.reach.size());
    // Runs of a fixed length are looked at side by side, each into its own list, and the lists
    // joined in order: the report comes out the same whatever the thread count.
    constexpr std::size_t kRun = 2048;
    const std::size_t runs = (count + kRun - 1) / kRun;
    if (_reportRuns.size() < runs) _reportRuns.resize(runs);
    const glm::vec4* const pos = _pos.data();
    const float* const radius = _radius.data();
    _pool->ParallelFor(runs, 1, [&](std::size_t run) {
        std::vector<ParticleContact>& out = _reportRuns[run].contacts;
        out.clear();
        // Most kept pairs are not within the margin; a slightly wider reach says so without a
        // root, for a vector of pairs at a time.
        std::uint32_t near[kRun + kNearPairsSlack];
        const std::size_t found = NearPairs(pairs.pairs.data(), pairs.reach.data(), pos, run * kRun,
                                            std::min(count, (run + 1) * kRun), margin, near);
        for (std::size_t f = 0; f < found; ++f) {
            const ParticlePair& pr = pairs.pairs[near[f]];
            const glm::vec3 d = V3(pos[pr.a]) - V3(pos[pr.b]);
            const float len = glm::length(d);
            const float dist = len - radius[pr.a] - radius[pr.b];
            if (dist >= margin) continue;
            const glm::vec3 n = len > 1e-9f ? d / len : glm::vec3(0.0f, 1.0f, 0.0f);
            out.push_back({static_cast<std::int32_t>(pr.a), static_cast<std::int32_t>(pr.b), dist, n});
        }
    });
    _contacts.clear();
    for (std::size_t run = 0; run < runs; ++run)
        _contacts.insert(_contacts.end(), _reportRuns[run].contacts.begin(), _reportRuns[run].contacts.end());
}

ContactReport ParticleSolver::Report() const {
    return ContactReport{_contacts, _simplexStart, _simplexCount, _simplices, _particleActor, _actorUserData};
}

}  // namespace jw::softbody
