// Compiled once per instruction set Highway targets on this platform (one for a static build such
// as the web's), picked at run time by what the processor has.
#include "engine/softbody/ClusterKernels.h"

#include <algorithm>
#include <cmath>

#include "engine/softbody/BestFitRotation.h"
#include "engine/softbody/SolverMath.h"

#undef HWY_TARGET_INCLUDE
// foreach_target.h includes this path again for each further instruction set it enables, so the
// path must stay that of this very source. HWY_TARGET has a new value in each pass, and the part
// under HWY_ONCE is compiled in one pass only.
#define HWY_TARGET_INCLUDE "engine/softbody/ClusterKernels.cpp"
#include <hwy/foreach_target.h>  // IWYU pragma: keep
#include <hwy/highway.h>

// Functions from here to HWY_AFTER_NAMESPACE are built with the current target's instructions and
// live in HWY_NAMESPACE, so the copies for different targets do not collide. Both branches of the
// #if below must define the same five Wide functions, because the HWY_EXPORT tables at the end
// name them for every target.
HWY_BEFORE_NAMESPACE();
namespace jw::softbody::HWY_NAMESPACE {

#if HWY_TARGET == HWY_SCALAR
// One lane only (compilers whose four-lane emulation Highway does not trust): the scalar forms.
void ClusterMomentsWide(const glm::vec4* pos, const std::uint32_t* idx, const glm::vec4* rest, const ClusterSpan* spans,
                        std::uint32_t lanes, glm::vec4 (*out)[4]) {
    kernels::ClusterMomentsScalar(pos, idx, rest, spans, lanes, out);
}

void AddClusterGoalsWide(glm::vec4* goal, const std::uint32_t* idx, const glm::vec4* rest, const ClusterSpan* spans,
                         std::uint32_t lanes, const glm::vec4 (*frames)[4]) {
    kernels::AddClusterGoalsScalar(goal, idx, rest, spans, lanes, frames);
}

void BlendClusterGoalsWide(glm::vec4* pos, glm::vec4* goal, const float* share, std::uint32_t count, float alpha) {
    kernels::BlendClusterGoalsScalar(pos, goal, share, count, alpha);
}

void ExtractRotationsWide(const ClusterRows m[9], ClusterRows q[4], std::uint32_t lanes, int rounds) {
    kernels::ExtractRotationsScalar(m, q, lanes, rounds);
}

void ClusterGoalFramesWide(const ClusterRows m[9], const ClusterRows invRest[9], const ClusterRows q[4],
                           std::uint32_t lanes, float beta, ClusterRows out[9]) {
    kernels::ClusterGoalFramesScalar(m, invRest, q, lanes, beta, out);
}
#else
namespace hn = hwy::HWY_NAMESPACE;

using D4 = hn::FixedTag<float, 4>;
// One cluster per lane, as many lanes as the widest vector holds up to a block's group.
using DL = hn::CappedTag<float, kClusterLanes>;
using VL = hn::Vec<DL>;
using ML = hn::Mask<DL>;

// Unit quaternions' rotations as glm::mat3_cast builds them, with its arithmetic in its order:
// r[c * 3 + i] is component i of column c.
void RotationOf(VL qw, VL qx, VL qy, VL qz, VL r[9]) {
    // A quarter turn about z has qw = qz = 0.7071, so qzz and qwz are 0.5. That gives r[0] = 0,
    // r[1] = 1, r[3] = -1, r[4] = 0 and r[8] = 1: the x axis goes to y. An all-zero quaternion
    // gives the identity, which is what the unused lanes of a group end up with.
    const DL d;
    const VL qxx = hn::Mul(qx, qx), qyy = hn::Mul(qy, qy), qzz = hn::Mul(qz, qz);
    const VL qxz = hn::Mul(qx, qz), qxy = hn::Mul(qx, qy), qyz = hn::Mul(qy, qz);
    const VL qwx = hn::Mul(qw, qx), qwy = hn::Mul(qw, qy), qwz = hn::Mul(qw, qz);
    const VL one = hn::Set(d, 1.0f), two = hn::Set(d, 2.0f);
    r[0] = hn::Sub(one, hn::Mul(two, hn::Add(qyy, qzz)));
    r[1] = hn::Mul(two, hn::Add(qxy, qwz));
    r[2] = hn::Mul(two, hn::Sub(qxz, qwy));
    r[3] = hn::Mul(two, hn::Sub(qxy, qwz));
    r[4] = hn::Sub(one, hn::Mul(two, hn::Add(qxx, qzz)));
    r[5] = hn::Mul(two, hn::Add(qyz, qwx));
    r[6] = hn::Mul(two, hn::Add(qxz, qwy));
    r[7] = hn::Mul(two, hn::Sub(qyz, qwx));
    r[8] = hn::Sub(one, hn::Mul(two, hn::Add(qxx, qyy)));
}

#if HWY_MAX_BYTES >= 32
// Two members side by side in one eight-lane vector, one in each block.
HWY_INLINE void AddClusterGoalsOne(glm::vec4* goal, const std::uint32_t* idx, const glm::vec4* rest,
                                   std::uint32_t count, const glm::vec4& centre, const glm::vec4& r0,
                                   const glm::vec4& r1, const glm::vec4& r2) {
    // Adds centre + r0 * q.x + r1 * q.y + r2 * q.z to the goal of each member. idx and rest
    // already point at the cluster's first member. All four components are added, so whatever the
    // frame holds in w reaches the goal's w too.
    const D4 d4;
    const hn::FixedTag<float, 8> d8;
    // LoadDup128 puts the same four floats in both blocks, so one centre and one set of columns
    // serve both members of a pair.
    const auto c = hn::LoadDup128(d8, &centre.x);
    const auto c0 = hn::LoadDup128(d8, &r0.x), c1 = hn::LoadDup128(d8, &r1.x), c2 = hn::LoadDup128(d8, &r2.x);
    std::uint32_t e = 0;
    // The test is e + 1 < count and not e < count - 1, which would wrap for a count of 0. Five
    // members run as pairs 0-1 and 2-3, and member 4 is left for the code after the loop.
    for (; e + 1 < count; e += 2) {
        const auto q = hn::LoadU(d8, &rest[e].x);
        // Broadcast works within each 128-bit block, so each member's own x, y and z scale the
        // columns in its block.
        const auto turned = hn::Add(hn::Add(hn::Mul(c0, hn::Broadcast<0>(q)), hn::Mul(c1, hn::Broadcast<1>(q))),
                                    hn::Mul(c2, hn::Broadcast<2>(q)));
        const auto add = hn::Add(c, turned);
        float* g0 = &goal[idx[e]].x;
        float* g1 = &goal[idx[e + 1]].x;
        // The two goals are updated one after the other: the second is loaded only after the first
        // is stored. Were both members the same particle, neither addition would be lost.
        hn::StoreU(hn::Add(hn::LoadU(d4, g0), hn::LowerHalf(d4, add)), d4, g0);
        hn::StoreU(hn::Add(hn::LoadU(d4, g1), hn::UpperHalf(d4, add)), d4, g1);
    }
    // The odd last member on four lanes, with its additions grouped as in the pair loop, so that a
    // member's place in the cluster does not change how its goal is rounded.
    if (e < count) {
        const glm::vec4& q = rest[e];
        const auto turned = hn::Add(
            hn::Add(hn::Mul(hn::LowerHalf(d4, c0), hn::Set(d4, q.x)), hn::Mul(hn::LowerHalf(d4, c1), hn::Set(d4, q.y))),
            hn::Mul(hn::LowerHalf(d4, c2), hn::Set(d4, q.z)));
        float* g = &goal[idx[e]].x;
        hn::StoreU(hn::Add(hn::LoadU(d4, g), hn::Add(hn::LowerHalf(d4, c), turned)), d4, g);
    }
}
#else
HWY_INLINE void AddClusterGoalsOne(glm::vec4* goal, const std::uint32_t* idx, const glm::vec4* rest,
                                   std::uint32_t count, const glm::vec4& centre, const glm::vec4& r0,
                                   const glm::vec4& r1, const glm::vec4& r2) {
    // The form for vectors of less than 32 bytes: one member at a time, with the terms grouped as
    // in the eight-lane form and in AddClusterGoalsScalar.
    const D4 d;
    const auto c = hn::LoadU(d, &centre.x);
    const auto c0 = hn::LoadU(d, &r0.x), c1 = hn::LoadU(d, &r1.x), c2 = hn::LoadU(d, &r2.x);
    for (std::uint32_t e = 0; e < count; ++e) {
        const glm::vec4& q = rest[e];
        const auto turned =
            hn::Add(hn::Add(hn::Mul(c0, hn::Set(d, q.x)), hn::Mul(c1, hn::Set(d, q.y))), hn::Mul(c2, hn::Set(d, q.z)));
        float* g = &goal[idx[e]].x;
        hn::StoreU(hn::Add(hn::LoadU(d, g), hn::Add(c, turned)), d, g);
    }
}
#endif  // HWY_MAX_BYTES >= 32

// Adds members from..count of a cluster to its sums s (the sum, then the moments about q.x, .y, .z),
// one after another.
HWY_INLINE void AddMoments(const glm::vec4* pos, const std::uint32_t* idx, const glm::vec4* rest, std::uint32_t from,
                           std::uint32_t count, hn::Vec<D4> a, hn::Vec<D4> s[4]) {
    // s must already hold the sums of members 0..from, and idx and rest must be offset to the
    // cluster's first member. With from equal to count nothing is added, which ClusterMomentsWide
    // relies on for the shorter cluster of a pair.
    const D4 d;
    for (std::uint32_t e = from; e < count; ++e) {
        const glm::vec4& q = rest[e];
        // The offset from the anchor is weighted by q.w before it enters any of the sums. An
        // offset of 2 along x with q.w = 0.5 and q.x = 3 adds 1 to the x of s[0] and 3 to the x of
        // s[1].
        const auto x = hn::Mul(hn::Sub(hn::LoadU(d, &pos[idx[e]].x), a), hn::Set(d, q.w));
        s[0] = hn::Add(s[0], x);
        s[1] = hn::Add(s[1], hn::Mul(x, hn::Set(d, q.x)));
        s[2] = hn::Add(s[2], hn::Mul(x, hn::Set(d, q.y)));
        s[3] = hn::Add(s[3], hn::Mul(x, hn::Set(d, q.z)));
    }
}

// The first member's position serves as a local origin, so the sums are taken over small offsets
// and keep their precision far from the world's origin. The sums come out relative to it. Its w is
// set to zero so that the subtraction leaves the positions' w as it is. The first index is read
// whatever the count, so span.first must be valid even for an empty cluster.
HWY_INLINE hn::Vec<D4> Anchor(const glm::vec4* pos, const std::uint32_t* idx, const ClusterSpan& span) {
    const glm::vec4& first = pos[idx[span.first]];
    const glm::vec4 anchor(first.x, first.y, first.z, 0.0f);
    return hn::LoadU(D4(), &anchor.x);
}

void ClusterMomentsWide(const glm::vec4* pos, const std::uint32_t* idx, const glm::vec4* rest, const ClusterSpan* spans,
                        std::uint32_t lanes, glm::vec4 (*out)[4]) {
    const D4 d4;
    std::uint32_t k = 0;
#if HWY_MAX_BYTES >= 32
    // Two clusters side by side, one in each block of an eight-lane vector: each one's sums are
    // still taken member after member, but two chains of additions run at once. The longer
    // cluster's last members follow on four lanes.
    const hn::FixedTag<float, 8> d8;
    // Positions are only read here, so two clusters that share particles can still run side by
    // side.
    for (; k + 1 < lanes; k += 2) {
        const ClusterSpan &lo = spans[k], &hi = spans[k + 1];
        const std::uint32_t *idxLo = idx + lo.first, *idxHi = idx + hi.first;
        const glm::vec4 *restLo = rest + lo.first, *restHi = rest + hi.first;
        const auto aLo = Anchor(pos, idx, lo), aHi = Anchor(pos, idx, hi);
        // Combine takes the upper half first: the cluster at k + 1 goes in the upper block and the
        // one at k in the lower. The loads below and the split after the loop must keep to that
        // order.
        const auto a = hn::Combine(d8, aHi, aLo);
        auto sum = hn::Zero(d8), m0 = hn::Zero(d8), m1 = hn::Zero(d8), m2 = hn::Zero(d8);
        // Clusters of 7 and 10 members run 7 steps together. AddMoments then adds members 7 to 9
        // of the longer one and does nothing for the other.
        const std::uint32_t both = std::min(lo.count, hi.count);
        for (std::uint32_t e = 0; e < both; ++e) {
            const auto p = hn::Combine(d8, hn::LoadU(d4, &pos[idxHi[e]].x), hn::LoadU(d4, &pos[idxLo[e]].x));
            const auto q = hn::Combine(d8, hn::LoadU(d4, &restHi[e].x), hn::LoadU(d4, &restLo[e].x));
            const auto x = hn::Mul(hn::Sub(p, a), hn::Broadcast<3>(q));
            sum = hn::Add(sum, x);
            m0 = hn::Add(m0, hn::Mul(x, hn::Broadcast<0>(q)));
            m1 = hn::Add(m1, hn::Mul(x, hn::Broadcast<1>(q)));
            m2 = hn::Add(m2, hn::Mul(x, hn::Broadcast<2>(q)));
        }
        // Each block becomes a cluster's own running sums, in the order AddMoments expects: the
        // plain sum first, then the moments about x, y and z.
        hn::Vec<D4> sLo[4] = {hn::LowerHalf(d4, sum), hn::LowerHalf(d4, m0), hn::LowerHalf(d4, m1),
                              hn::LowerHalf(d4, m2)};
        hn::Vec<D4> sHi[4] = {hn::UpperHalf(d4, sum), hn::UpperHalf(d4, m0), hn::UpperHalf(d4, m1),
                              hn::UpperHalf(d4, m2)};
        AddMoments(pos, idxLo, restLo, both, lo.count, aLo, sLo);
        AddMoments(pos, idxHi, restHi, both, hi.count, aHi, sHi);
        for (int i = 0; i < 4; ++i) {
            hn::StoreU(sLo[i], d4, &out[k][i].x);
            hn::StoreU(sHi[i], d4, &out[k + 1][i].x);
        }
    }
#endif  // HWY_MAX_BYTES >= 32
    // Takes the odd last cluster after the pairs, or every cluster where vectors are narrower than
    // 32 bytes.
    for (; k < lanes; ++k) {
        const ClusterSpan& span = spans[k];
        hn::Vec<D4> s[4] = {hn::Zero(d4), hn::Zero(d4), hn::Zero(d4), hn::Zero(d4)};
        AddMoments(pos, idx + span.first, rest + span.first, 0, span.count, Anchor(pos, idx, span), s);
        for (int i = 0; i < 4; ++i) hn::StoreU(s[i], d4, &out[k][i].x);
    }
}

void AddClusterGoalsWide(glm::vec4* goal, const std::uint32_t* idx, const glm::vec4* rest, const ClusterSpan* spans,
                         std::uint32_t lanes, const glm::vec4 (*frames)[4]) {
    // Clusters are taken strictly one after another because they add into goal in place. If two
    // clusters with a common particle were worked on at once, one's load could miss the other's
    // store. frames[k] holds the centre first, then the three columns.
    for (std::uint32_t k = 0; k < lanes; ++k) {
        const ClusterSpan& span = spans[k];
        AddClusterGoalsOne(goal, idx + span.first, rest + span.first, span.count, frames[k][0], frames[k][1],
                           frames[k][2], frames[k][3]);
    }
}

// goal arrives as a sum over clusters, and share scales it before the blend. With a summed goal of
// 4, a share of 0.5, a position of 1 and an alpha of 0.25, the target is 2 and the new position
// 1.25. Each goal is then cleared, so this must run after all clusters have been added, and the
// next accumulation starts from zero.
void BlendClusterGoalsWide(glm::vec4* pos, glm::vec4* goal, const float* share, std::uint32_t count, float alpha) {
    const D4 d;
    const auto k = hn::Set(d, alpha);
    const auto zero = hn::Zero(d);
    std::uint32_t i = 0;
#if HWY_MAX_BYTES >= 32
    // Two particles at a time, one in each block.
    const hn::FixedTag<float, 8> d8;
    const auto k8 = hn::Set(d8, alpha);
    const auto zero8 = hn::Zero(d8);
    for (; i + 1 < count; i += 2) {
        // Each share fills the block of its own particle: i in the lower half, i + 1 in the upper,
        // matching the order of the loads from pos and goal.
        const auto w = hn::Combine(d8, hn::Set(d, share[i + 1]), hn::Set(d, share[i]));
        const auto x = hn::LoadU(d8, &pos[i].x);
        const auto moved = hn::Add(x, hn::Mul(hn::Sub(hn::Mul(hn::LoadU(d8, &goal[i].x), w), x), k8));
        // Where the share is not above zero the old position is written back unchanged, but the
        // goal is still cleared, as in the one-at-a-time loop.
        hn::StoreU(hn::IfThenElse(hn::Gt(w, zero8), moved, x), d8, &pos[i].x);
        hn::StoreU(zero8, d8, &goal[i].x);
    }
#endif  // HWY_MAX_BYTES >= 32
    for (; i < count; ++i) {
        const float w = share[i];
        float* p = &pos[i].x;
        float* g = &goal[i].x;
        if (w > 0.0f) {
            const auto x = hn::LoadU(d, p);
            hn::StoreU(hn::Add(x, hn::Mul(hn::Sub(hn::Mul(hn::LoadU(d, g), hn::Set(d, w)), x), k)), d, p);
        }
        hn::StoreU(zero, d, g);
    }
}
// One group of lanes of a block, from lane `base`.
void ExtractRotationsGroup(const ClusterRows m[9], ClusterRows q[4], std::uint32_t base, std::uint32_t lanes,
                           int rounds) {
    // Turns each lane's quaternion step by step until its rotation lines up with the matrix in m.
    // q is both the starting guess and the result. Each round finds a rotation step from the
    // misalignment, applies it if it is small, and drops lanes that have converged. The masks
    // decide which lanes may change, so values computed in the other lanes do not matter.
    const DL d;
    // Lanes past the block's clusters start with no shape at all and stay as they are.
    const ML live = hn::FirstN(d, lanes - base);
    const std::uint32_t n = static_cast<std::uint32_t>(hn::Lanes(d));
    using V = hn::Vec<decltype(d)>;
    using M = hn::Mask<decltype(d)>;
    auto k = [&](float v) { return hn::Set(d, v); };
    V a[9];
    for (int i = 0; i < 9; ++i) a[i] = hn::MaskedLoad(live, d, m[i] + base);
    V qw = hn::MaskedLoad(live, d, q[0] + base), qx = hn::MaskedLoad(live, d, q[1] + base),
      qy = hn::MaskedLoad(live, d, q[2] + base), qz = hn::MaskedLoad(live, d, q[3] + base);
    auto length3 = [&](V x, V y, V z) {
        return hn::Sqrt(hn::Add(hn::Add(hn::Mul(x, x), hn::Mul(y, y)), hn::Mul(z, z)));
    };
    // Dividing by the sum of the column lengths makes the thresholds below independent of the
    // cluster's size and weight.
    const V norm = hn::Add(hn::Add(length3(a[0], a[1], a[2]), length3(a[3], a[4], a[5])), length3(a[6], a[7], a[8]));
    // A zero, tiny, huge or NaN matrix fails one of these tests, so its lane never becomes active
    // and keeps the quaternion it came with. The division by a zero norm below can therefore not
    // reach the result.
    M active = hn::And(hn::Gt(norm, k(1e-30f)), hn::Lt(norm, k(1e30f)));
    const V invNorm = hn::Div(k(1.0f), norm);
    V s[9];
    for (int i = 0; i < 9; ++i) s[i] = hn::Mul(a[i], invNorm);
    // Lanes that need a large turn (trigonometry) finish on the scalar form from that round.
    int handOff[kClusterLanes];
    // -1 marks a lane that was not handed off; any other value is the round in which it was.
    std::fill(handOff, handOff + kClusterLanes, -1);
    for (int round = 0; round < rounds && !hn::AllFalse(d, active); ++round) {
        V r[9];
        RotationOf(qw, qx, qy, qz, r);
        // torque = cross(r0, s0) + cross(r1, s1) + cross(r2, s2)
        V t[3] = {hn::Zero(d), hn::Zero(d), hn::Zero(d)};
        V trace = hn::Zero(d);
        for (int c = 0; c < 3; ++c) {
            const V* rc = r + 3 * c;
            const V* sc = s + 3 * c;
            // The cross products add up to the torque that would turn the current rotation towards
            // s. It vanishes once the two are aligned. The dot products add up to the trace, which
            // measures how well they already agree.
            const V cx = hn::Sub(hn::Mul(rc[1], sc[2]), hn::Mul(sc[1], rc[2]));
            const V cy = hn::Sub(hn::Mul(rc[2], sc[0]), hn::Mul(sc[2], rc[0]));
            const V cz = hn::Sub(hn::Mul(rc[0], sc[1]), hn::Mul(sc[0], rc[1]));
            const V dot = hn::Add(hn::Add(hn::Mul(rc[0], sc[0]), hn::Mul(rc[1], sc[1])), hn::Mul(rc[2], sc[2]));
            if (c == 0) {
                t[0] = cx;
                t[1] = cy;
                t[2] = cz;
                trace = dot;
            } else {
                t[0] = hn::Add(t[0], cx);
                t[1] = hn::Add(t[1], cy);
                t[2] = hn::Add(t[2], cz);
                trace = hn::Add(trace, dot);
            }
        }
        // r[c * 3 + i] is r[c][i]: component i of column c.
        auto sum3 = [&](int i, int j) {
            return hn::Add(hn::Add(hn::Mul(r[i], s[j]), hn::Mul(r[3 + i], s[3 + j])), hn::Mul(r[6 + i], s[6 + j]));
        };
        // Off-diagonal entries of the product of r and the transpose of s, averaged with their
        // mirror images so that the matrix below is symmetric.
        auto sym = [&](int i, int j) {
            V v = hn::Mul(r[i], s[j]);
            v = hn::Add(v, hn::Mul(r[3 + i], s[3 + j]));
            v = hn::Add(v, hn::Mul(r[6 + i], s[6 + j]));
            v = hn::Add(v, hn::Mul(r[j], s[i]));
            v = hn::Add(v, hn::Mul(r[3 + j], s[3 + i]));
            v = hn::Add(v, hn::Mul(r[6 + j], s[6 + i]));
            return hn::Mul(k(0.5f), v);
        };
        const V bxx = sum3(0, 0), byy = sum3(1, 1), bzz = sum3(2, 2);
        const V bxy = sym(0, 1), bxz = sym(0, 2), byz = sym(1, 2);
        // The Newton system is H = trace * I - B, with B the symmetric product above. Its
        // off-diagonal entries are -bxy, -bxz and -byz, which is why the mixed cofactors below are
        // sums and why det subtracts their terms.
        const V hxx = hn::Sub(trace, bxx), hyy = hn::Sub(trace, byy), hzz = hn::Sub(trace, bzz);
        const V cxx = hn::Sub(hn::Mul(hyy, hzz), hn::Mul(byz, byz));
        const V cyy = hn::Sub(hn::Mul(hxx, hzz), hn::Mul(bxz, bxz));
        const V czz = hn::Sub(hn::Mul(hxx, hyy), hn::Mul(bxy, bxy));
        const V cxy = hn::Add(hn::Mul(bxy, hzz), hn::Mul(bxz, byz));
        const V cxz = hn::Add(hn::Mul(bxy, byz), hn::Mul(bxz, hyy));
        const V cyz = hn::Add(hn::Mul(hxx, byz), hn::Mul(bxy, bxz));
        const V det = hn::Sub(hn::Sub(hn::Mul(hxx, cxx), hn::Mul(bxy, cxy)), hn::Mul(bxz, cxz));
        // hxx, czz and det are the leading minors of H. For a positive trace the three tests hold
        // only if H is positive definite and well away from singular. The limit grows with the
        // cube of the trace, as det does. For a matrix that is a plain rotation, s is a third of r
        // once aligned: the trace is 1, H is 2/3 on its diagonal and det is about 0.296, far above
        // the limit of 0.001.
        const V limit = hn::Mul(hn::Mul(hn::Mul(k(1e-3f), trace), trace), trace);
        const M newton = hn::And(hn::And(hn::Gt(hxx, k(0.0f)), hn::Gt(czz, k(0.0f))), hn::Gt(det, limit));
        // May be infinite where det is zero; such lanes fail the newton test or are inactive, so
        // the selection below discards the value.
        const V inv = hn::Div(k(1.0f), det);
        const V nx = hn::Mul(hn::Add(hn::Add(hn::Mul(cxx, t[0]), hn::Mul(cxy, t[1])), hn::Mul(cxz, t[2])), inv);
        const V ny = hn::Mul(hn::Add(hn::Add(hn::Mul(cxy, t[0]), hn::Mul(cyy, t[1])), hn::Mul(cyz, t[2])), inv);
        const V nz = hn::Mul(hn::Add(hn::Add(hn::Mul(cxz, t[0]), hn::Mul(cyz, t[1])), hn::Mul(czz, t[2])), inv);
        // The fallback step where Newton is not used: the torque over the size of the trace, with
        // a small term that keeps the divisor above zero.
        const V step = hn::Div(k(1.0f), hn::Add(hn::Abs(trace), k(1e-9f)));
        const V ox = hn::IfThenElse(newton, nx, hn::Mul(t[0], step));
        const V oy = hn::IfThenElse(newton, ny, hn::Mul(t[1], step));
        const V oz = hn::IfThenElse(newton, nz, hn::Mul(t[2], step));
        const V w2 = hn::Add(hn::Add(hn::Mul(ox, ox), hn::Mul(oy, oy)), hn::Mul(oz, oz));
        // Written as the negation of "greater than" so that a NaN step also ends the lane. The
        // step is not applied in either case.
        active = hn::AndNot(hn::Not(hn::Gt(w2, k(1e-10f))), active);  // within 1e-5 rad: done
        // Below 0.3 rad (0.09 is its square) the first-order update is accurate enough. Longer
        // steps go to the scalar form.
        const M small = hn::And(active, hn::Lt(w2, k(0.09f)));
        const M large = hn::AndNot(small, active);
        if (!hn::AllFalse(d, large)) {
            HWY_ALIGN float flags[kClusterLanes];
            // The mask is spilled to floats so that single lanes can be read. A lane is recorded
            // at most once, since active keeps only small lanes at the end of the round.
            hn::Store(hn::IfThenElseZero(large, k(1.0f)), d, flags);
            for (std::uint32_t lane = 0; lane < n; ++lane)
                if (flags[lane] != 0.0f) handOff[lane] = round;
        }
        // q = normalize(q + quat(0, omega / 2) * q)
        const V px = hn::Mul(ox, k(0.5f)), py = hn::Mul(oy, k(0.5f)), pz = hn::Mul(oz, k(0.5f)), pw = k(0.0f);
        const V mw = hn::Sub(hn::Sub(hn::Sub(hn::Mul(pw, qw), hn::Mul(px, qx)), hn::Mul(py, qy)), hn::Mul(pz, qz));
        const V mx = hn::Sub(hn::Add(hn::Add(hn::Mul(pw, qx), hn::Mul(px, qw)), hn::Mul(py, qz)), hn::Mul(pz, qy));
        const V my = hn::Sub(hn::Add(hn::Add(hn::Mul(pw, qy), hn::Mul(py, qw)), hn::Mul(pz, qx)), hn::Mul(px, qz));
        const V mz = hn::Sub(hn::Add(hn::Add(hn::Mul(pw, qz), hn::Mul(pz, qw)), hn::Mul(px, qy)), hn::Mul(py, qx));
        const V sw = hn::Add(qw, mw), sx = hn::Add(qx, mx), sy = hn::Add(qy, my), sz = hn::Add(qz, mz);
        const V len =
            hn::Sqrt(hn::Add(hn::Add(hn::Mul(sw, sw), hn::Mul(sx, sx)), hn::Add(hn::Mul(sy, sy), hn::Mul(sz, sz))));
        const M degenerate = hn::Le(len, k(0.0f));
        const V invLen = hn::Div(k(1.0f), len);
        const V uw = hn::IfThenElse(degenerate, k(1.0f), hn::Mul(sw, invLen));
        const V ux = hn::IfThenElse(degenerate, k(0.0f), hn::Mul(sx, invLen));
        const V uy = hn::IfThenElse(degenerate, k(0.0f), hn::Mul(sy, invLen));
        const V uz = hn::IfThenElse(degenerate, k(0.0f), hn::Mul(sz, invLen));
        // Only small lanes take the new quaternion. A large lane keeps the one from before this
        // round, so the scalar form can redo the round from the same start.
        qw = hn::IfThenElse(small, uw, qw);
        qx = hn::IfThenElse(small, ux, qx);
        qy = hn::IfThenElse(small, uy, qy);
        qz = hn::IfThenElse(small, uz, qz);
        // A Newton step under 1e-3 rad leaves an error of the order of its square: done.
        active = hn::AndNot(hn::And(newton, hn::Lt(w2, k(1e-6f))), small);
    }
    // Must come before the loop below, which reads the handed-off quaternions back from q. Whole
    // vectors are written, so the rows need room up to the end of the group, and entries past the
    // block's clusters become zero.
    hn::StoreU(qw, d, q[0] + base);
    hn::StoreU(qx, d, q[1] + base);
    hn::StoreU(qy, d, q[2] + base);
    hn::StoreU(qz, d, q[3] + base);
    for (std::uint32_t lane = 0; lane < n; ++lane) {
        if (handOff[lane] < 0) continue;
        glm::mat3 ma;
        for (int i = 0; i < 9; ++i) ma[i / 3][i % 3] = m[i][base + lane];
        glm::quat ql(q[0][base + lane], q[1][base + lane], q[2][base + lane], q[3][base + lane]);
        // The scalar form gets the matrix as it was passed in and the rounds still left, counting
        // the one that was not applied: with 5 rounds and a hand-off in round 2, it gets 3.
        ExtractRotation(ma, ql, rounds - handOff[lane]);
        q[0][base + lane] = ql.w;
        q[1][base + lane] = ql.x;
        q[2][base + lane] = ql.y;
        q[3][base + lane] = ql.z;
    }
}

void ExtractRotationsWide(const ClusterRows m[9], ClusterRows q[4], std::uint32_t lanes, int rounds) {
    const DL d;
    // With six clusters and four lanes the groups start at 0 and 4, and the second has two live
    // lanes.
    for (std::uint32_t base = 0; base < lanes; base += static_cast<std::uint32_t>(hn::Lanes(d)))
        ExtractRotationsGroup(m, q, base, lanes, rounds);
}

void ClusterGoalFramesGroup(const ClusterRows m[9], const ClusterRows invRest[9], const ClusterRows q[4],
                            std::uint32_t base, std::uint32_t lanes, float beta, ClusterRows out[9]) {
    // The vector form of kernels::ClusterGoalFrame; a change to one must be made in the other, or
    // results will depend on the processor. It starts from the pure rotation and, in trusted
    // lanes, adds a bounded part of the cluster's deformation.
    const DL d;
    const std::uint32_t n = static_cast<std::uint32_t>(hn::Lanes(d));
    // Lanes past the block's clusters are no rotation and no shape, so never trusted.
    const ML live = hn::FirstN(d, lanes - base);
    using V = hn::Vec<decltype(d)>;
    auto k = [&](float v) { return hn::Set(d, v); };
    // The rotation as glm::mat3_cast builds it; r[c * 3 + i] is component i of column c.
    const V qw = hn::MaskedLoad(live, d, q[0] + base), qx = hn::MaskedLoad(live, d, q[1] + base),
            qy = hn::MaskedLoad(live, d, q[2] + base), qz = hn::MaskedLoad(live, d, q[3] + base);
    V r[9];
    RotationOf(qw, qx, qy, qz, r);
    // Each way out writes r as it stands: the plain rotation on the early returns, the blended
    // frame at the end. Whole vectors are stored, so lanes past the clusters receive the identity.
    auto done = [&]() {
        for (int i = 0; i < 9; ++i) hn::StoreU(r[i], d, out[i] + base);
    };
    if (!(beta > 0.0f)) return done();
    // linear = moment * invRest, summed as glm's mat3 product does.
    V mo[9], ir[9], lin[9];
    for (int i = 0; i < 9; ++i) {
        mo[i] = hn::MaskedLoad(live, d, m[i] + base);
        ir[i] = hn::MaskedLoad(live, d, invRest[i] + base);
    }
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 3; ++i)
            lin[j * 3 + i] = hn::Add(hn::Add(hn::Mul(mo[i], ir[j * 3]), hn::Mul(mo[3 + i], ir[j * 3 + 1])),
                                     hn::Mul(mo[6 + i], ir[j * 3 + 2]));
    // glm::determinant, term by term.
    const V det = hn::Add(hn::Sub(hn::Mul(lin[0], hn::Sub(hn::Mul(lin[4], lin[8]), hn::Mul(lin[7], lin[5]))),
                                  hn::Mul(lin[3], hn::Sub(hn::Mul(lin[1], lin[8]), hn::Mul(lin[7], lin[2])))),
                          hn::Mul(lin[6], hn::Sub(hn::Mul(lin[1], lin[5]), hn::Mul(lin[4], lin[2]))));
    // A NaN determinant fails both comparisons and so leaves its lane with the plain rotation.
    const auto trusted = hn::And(hn::Gt(det, k(0.25f)), hn::Lt(det, k(4.0f)));
    if (hn::AllFalse(d, trusted)) return done();
    // The cube root and the logarithm are the C library's, lane by lane, as in the scalar form.
    HWY_ALIGN float dets[kClusterLanes], invCbrt[kClusterLanes], absLog[kClusterLanes];
    hn::Store(det, d, dets);
    for (std::uint32_t lane = 0; lane < n; ++lane) {
        // Must use the same bounds as the trusted mask. Elsewhere zeros stand in, which avoids a
        // division by zero and the logarithm of a number that is not positive; the final selection
        // ignores those lanes.
        const bool ok = dets[lane] > 0.25f && dets[lane] < 4.0f;
        invCbrt[lane] = ok ? 1.0f / std::cbrt(dets[lane]) : 0.0f;
        absLog[lane] = ok ? std::fabs(std::log(dets[lane])) : 0.0f;
    }
    const V inv = hn::Load(d, invCbrt);
    V shear[9];
    // Scaling by the inverse cube root brings the determinant to 1, so shear holds only the change
    // of shape and not of volume. For a determinant of 2 the factor is about 0.794.
    for (int i = 0; i < 9; ++i) shear[i] = hn::Sub(hn::Mul(lin[i], inv), r[i]);
    auto dot3 = [&](int c) {
        return hn::Add(hn::Add(hn::Mul(shear[c * 3], shear[c * 3]), hn::Mul(shear[c * 3 + 1], shear[c * 3 + 1])),
                       hn::Mul(shear[c * 3 + 2], shear[c * 3 + 2]));
    };
    const V size = hn::Sqrt(hn::Add(hn::Add(dot3(0), dot3(1)), dot3(2)));
    // The logarithm treats growth and shrinkage alike. Taking kInvLog4 as 1 / ln 4, a determinant
    // of 2 or 1/2 gives a trust of 0.5, and it reaches 0 at 4 and 1/4, so there is no jump where
    // the mask switches off.
    const V trust = hn::Sub(k(1.0f), hn::Mul(hn::Load(d, absLog), k(solver::kInvLog4)));
    // Shortens a shear above the limit to exactly the limit: one twice as long gets 0.5. A size of
    // zero takes the 1, so the quotient does not matter there.
    const V cap =
        hn::IfThenElse(hn::Gt(size, k(solver::kMaxDeformation)), hn::Div(k(solver::kMaxDeformation), size), k(1.0f));
    const V keep = hn::Mul(hn::Mul(k(beta), trust), cap);
    for (int i = 0; i < 9; ++i) r[i] = hn::IfThenElse(trusted, hn::Add(r[i], hn::Mul(shear[i], keep)), r[i]);
    done();
}

void ClusterGoalFramesWide(const ClusterRows m[9], const ClusterRows invRest[9], const ClusterRows q[4],
                           std::uint32_t lanes, float beta, ClusterRows out[9]) {
    const DL d;
    for (std::uint32_t base = 0; base < lanes; base += static_cast<std::uint32_t>(hn::Lanes(d)))
        ClusterGoalFramesGroup(m, invRest, q, base, lanes, beta, out);
}
#endif  // HWY_TARGET == HWY_SCALAR

}  // namespace jw::softbody::HWY_NAMESPACE
HWY_AFTER_NAMESPACE();

#if HWY_ONCE
namespace jw::softbody {

// Each export builds a table of pointers to the targets' copies of a function. It has to stand in
// the namespace that encloses HWY_NAMESPACE, and after the last target has been compiled.
HWY_EXPORT(ClusterMomentsWide);
HWY_EXPORT(AddClusterGoalsWide);
HWY_EXPORT(BlendClusterGoalsWide);
HWY_EXPORT(ExtractRotationsWide);
HWY_EXPORT(ClusterGoalFramesWide);

// Calls the copy for the best instruction set the processor supports, as the other entry points
// below do. out[k] receives the weighted sum of offsets from the cluster's first member, then the
// three moments.
void ClusterMoments(const glm::vec4* pos, const std::uint32_t* idx, const glm::vec4* rest, const ClusterSpan* spans,
                    std::uint32_t lanes, glm::vec4 (*out)[4]) {
    HWY_DYNAMIC_DISPATCH(ClusterMomentsWide)(pos, idx, rest, spans, lanes, out);
}

// Adds to goal without clearing it, so goal must be zero before the first cluster of a pass.
// BlendClusterGoals leaves it that way.
void AddClusterGoals(glm::vec4* goal, const std::uint32_t* idx, const glm::vec4* rest, const ClusterSpan* spans,
                     std::uint32_t lanes, const glm::vec4 (*frames)[4]) {
    HWY_DYNAMIC_DISPATCH(AddClusterGoalsWide)(goal, idx, rest, spans, lanes, frames);
}

void BlendClusterGoals(glm::vec4* pos, glm::vec4* goal, const float* share, std::uint32_t count, float alpha) {
    HWY_DYNAMIC_DISPATCH(BlendClusterGoalsWide)(pos, goal, share, count, alpha);
}

// q must hold a starting quaternion for each cluster, in the order w, x, y, z, and is overwritten
// with the result. Rows are indexed by matrix entry first and cluster second.
void ExtractRotations(const ClusterRows m[9], ClusterRows q[4], std::uint32_t lanes, int rounds) {
    HWY_DYNAMIC_DISPATCH(ExtractRotationsWide)(m, q, lanes, rounds);
}

// Expects finished rotations in q, in the layout ExtractRotations writes. A beta of zero or less
// gives those rotations alone, without any deformation.
void ClusterGoalFrames(const ClusterRows m[9], const ClusterRows invRest[9], const ClusterRows q[4],
                       std::uint32_t lanes, float beta, ClusterRows out[9]) {
    HWY_DYNAMIC_DISPATCH(ClusterGoalFramesWide)(m, invRest, q, lanes, beta, out);
}

namespace kernels {

void ClusterMomentsScalar(const glm::vec4* pos, const std::uint32_t* idx, const glm::vec4* rest,
                          const ClusterSpan* spans, std::uint32_t lanes, glm::vec4 (*out)[4]) {
    // The sums are taken in member order with the same grouping as the wide form, since regrouping
    // floating-point additions would change the last bits.
    for (std::uint32_t k = 0; k < lanes; ++k) {
        const std::uint32_t first = spans[k].first, end = first + spans[k].count;
        const glm::vec4 anchor(glm::vec3(pos[idx[first]]), 0.0f);
        glm::vec4 s[4] = {};
        for (std::uint32_t e = first; e < end; ++e) {
            const glm::vec4 x = (pos[idx[e]] - anchor) * rest[e].w;
            s[0] += x;
            s[1] += x * rest[e].x;
            s[2] += x * rest[e].y;
            s[3] += x * rest[e].z;
        }
        for (int i = 0; i < 4; ++i) out[k][i] = s[i];
    }
}

void AddClusterGoalsScalar(glm::vec4* goal, const std::uint32_t* idx, const glm::vec4* rest, const ClusterSpan* spans,
                           std::uint32_t lanes, const glm::vec4 (*frames)[4]) {
    for (std::uint32_t k = 0; k < lanes; ++k) {
        const glm::vec4 &centre = frames[k][0], &r0 = frames[k][1], &r1 = frames[k][2], &r2 = frames[k][3];
        for (std::uint32_t e = spans[k].first; e < spans[k].first + spans[k].count; ++e) {
            const glm::vec4& q = rest[e];
            // The parentheses fix the order of the additions to that of AddClusterGoalsOne: the
            // columns first, then the centre, then the goal.
            goal[idx[e]] += centre + ((r0 * q.x + r1 * q.y) + r2 * q.z);
        }
    }
}

void BlendClusterGoalsScalar(glm::vec4* pos, glm::vec4* goal, const float* share, std::uint32_t count, float alpha) {
    for (std::uint32_t i = 0; i < count; ++i) {
        const float w = share[i];
        // A particle with no share stays where it is, while its goal is cleared all the same.
        if (w > 0.0f) pos[i] += (goal[i] * w - pos[i]) * alpha;
        goal[i] = glm::vec4(0.0f);
    }
}

void ExtractRotationsScalar(const ClusterRows m[9], ClusterRows q[4], std::uint32_t lanes, int rounds) {
    for (std::uint32_t lane = 0; lane < lanes; ++lane) {
        glm::mat3 a;
        // Entry i of the rows is component i % 3 of column i / 3, so i = 5 is the z of the second
        // column. All conversions between rows and glm matrices here follow this.
        for (int i = 0; i < 9; ++i) a[i / 3][i % 3] = m[i][lane];
        glm::quat ql(q[0][lane], q[1][lane], q[2][lane], q[3][lane]);
        ExtractRotation(a, ql, rounds);
        q[0][lane] = ql.w;
        q[1][lane] = ql.x;
        q[2][lane] = ql.y;
        q[3][lane] = ql.z;
    }
}

glm::mat3 ClusterGoalFrame(const glm::mat3& moment, const glm::mat3& invRest, const glm::quat& q, float beta) {
    // The result is this rotation plus a share of the shear, whose length cannot exceed beta *
    // trust * kMaxDeformation.
    glm::mat3 r = glm::mat3_cast(q);
    // Negated so that a NaN beta also returns the plain rotation.
    if (!(beta > 0.0f)) return r;
    // Best linear fit, scaled to keep the cluster's volume. How far the goal may stray from the
    // rotation is capped, so a hard landing squashes the body by a bounded amount and beyond that
    // it pushes back at the local frequency. The fit fades out as the cluster's volume leaves
    // [1/4, 4]: a crushed or inverted cluster has no trustworthy shape of its own, and a hard
    // switch there would make the goal flip from substep to substep.
    const glm::mat3 linear = moment * invRest;
    const float det = glm::determinant(linear);
    if (det > 0.25f && det < 4.0f) {
        const glm::mat3 shear = linear * (1.0f / std::cbrt(det)) - r;
        const float size =
            std::sqrt(glm::dot(shear[0], shear[0]) + glm::dot(shear[1], shear[1]) + glm::dot(shear[2], shear[2]));
        const float trust = 1.0f - std::fabs(std::log(det)) * solver::kInvLog4;
        // Beyond the limit the shear keeps its direction and only its length is cut, so the goal
        // changes continuously as the deformation passes the limit.
        const float keep = beta * trust * (size > solver::kMaxDeformation ? solver::kMaxDeformation / size : 1.0f);
        r += shear * keep;
    }
    return r;
}

void ClusterGoalFramesScalar(const ClusterRows m[9], const ClusterRows invRest[9], const ClusterRows q[4],
                             std::uint32_t lanes, float beta, ClusterRows out[9]) {
    // Gathers each cluster's matrices from the rows, builds its frame alone and scatters it back.
    // Only the first `lanes` entries of out are written here.
    for (std::uint32_t lane = 0; lane < lanes; ++lane) {
        glm::mat3 mo, ir;
        for (int i = 0; i < 9; ++i) {
            mo[i / 3][i % 3] = m[i][lane];
            ir[i / 3][i % 3] = invRest[i][lane];
        }
        const glm::mat3 r = ClusterGoalFrame(mo, ir, glm::quat(q[0][lane], q[1][lane], q[2][lane], q[3][lane]), beta);
        for (int i = 0; i < 9; ++i) out[i][lane] = r[i / 3][i % 3];
    }
}

}  // namespace kernels
}  // namespace jw::softbody
#endif  // HWY_ONCE
