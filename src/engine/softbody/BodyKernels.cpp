// Compiled once per instruction set Highway targets on this platform (one for a static build such
// as the web's), picked at run time by what the processor has.
#include "engine/softbody/BodyKernels.h"

#include <algorithm>
#include <cmath>

#undef HWY_TARGET_INCLUDE
// Highway includes this path again for each target, with HWY_NAMESPACE changed each time. It has
// to name this very file, so it must follow the file if that is moved or renamed.
#define HWY_TARGET_INCLUDE "engine/softbody/BodyKernels.cpp"
#include <hwy/foreach_target.h>  // IWYU pragma: keep
#include <hwy/highway.h>

// Everything up to HWY_AFTER_NAMESPACE is compiled with the current target's instructions enabled,
// so functions that use vectors have to stay between the two.
HWY_BEFORE_NAMESPACE();
namespace jw::softbody::HWY_NAMESPACE {

#if HWY_TARGET == HWY_SCALAR
// One lane only: the scalar forms.
ForceResult ApplyBodyForcesWide(const ForcePass& p) { return kernels::ApplyBodyForcesScalar(p); }
// Each Wide function has a scalar counterpart in kernels that does the same arithmetic in the same
// order, so a change to one calls for the same change to the other.
float SpinBodyWide(const SpinPass& p) { return kernels::SpinBodyScalar(p); }
VelocityResult UpdateBodyVelocitiesWide(const VelocityPass& p) { return kernels::UpdateBodyVelocitiesScalar(p); }
PredictResult PredictBodyWide(const PredictPass& p) { return kernels::PredictBodyScalar(p); }
SettleResult SettleBodyWide(const SettlePass& p) { return kernels::SettleBodyScalar(p); }
void DampBodyWobbleWide(const WobblePass& p) { kernels::DampBodyWobbleScalar(p); }
#else
namespace hn = hwy::HWY_NAMESPACE;

// One particle's vec4 in one block.
using D = hn::FixedTag<float, 4>;
using V = hn::Vec<D>;
using M = hn::Mask<D>;

// The unaligned forms are used because a glm::vec4 is not guaranteed to start on a 16-byte
// boundary.
HWY_INLINE V Load(const glm::vec4& v) { return hn::LoadU(D(), &v.x); }
HWY_INLINE void Store(V v, glm::vec4& out) { hn::StoreU(v, D(), &out.x); }
HWY_INLINE V Load3(const glm::vec3& v) {
    // Widened first, since loading four floats straight from a vec3 would read past its end.
    const glm::vec4 w(v, 0.0f);
    return Load(w);
}
HWY_INLINE glm::vec3 Lanes3(V v) {
    // hn::Store needs an aligned target, which HWY_ALIGN provides.
    HWY_ALIGN float f[4];
    hn::Store(v, D(), f);
    return glm::vec3(f[0], f[1], f[2]);
}

// x*x + y*y + z*z + w*w as glm::dot adds them, (x*x + y*y) + (z*z + w*w).
HWY_INLINE float Sum4(V sq) {
    // Shuffle2301 swaps neighbours, so (a, b, c, d) becomes (a+b, a+b, c+d, c+d). Shuffle1032 then
    // swaps the halves, which leaves (a+b) + (c+d) in the first lane.
    const V pairs = hn::Add(sq, hn::Shuffle2301(sq));
    return hn::GetLane(hn::Add(pairs, hn::Shuffle1032(pairs)));
}
// a x b as glm::cross gives it, with b's turns given.
template <class VV> HWY_INLINE VV Cross(VV aYzx, VV aZxy, VV bYzx, VV bZxy) {
    // The turns leave w in its place, so the fourth lane is aw*bw - bw*aw, which is zero as long
    // as the products are finite.
    return hn::Sub(hn::Mul(aYzx, bZxy), hn::Mul(bYzx, aZxy));
}

// As many particles side by side as the widest vector holds, up to four, one in each block; the
// particles of a body past its last whole group take one at a time. Sums are still added particle
// after particle (AddInOrder); the largest and smallest values do not depend on the order.
using DW = hn::CappedTag<float, 16>;

// Reads consecutive vec4s as one run of floats, so the caller has to guarantee as many particles
// as the vector has blocks.
template <class DV> HWY_INLINE hn::Vec<DV> LoadN(DV dv, const glm::vec4* v) { return hn::LoadU(dv, &v->x); }
template <class DV> HWY_INLINE void StoreN(DV dv, hn::Vec<DV> v, glm::vec4* out) { hn::StoreU(v, dv, &out->x); }

// Each block's (x*x + y*y) + z*z, in all its lanes.
template <class VV> HWY_INLINE VV Length2N(VV v) {
    // The w lane stays out of the result: after the shuffle the first lane adds x*x + y*y and then
    // z*z. Broadcasting it lets callers use the result as a factor or a mask for the whole
    // particle.
    const VV sq = hn::Mul(v, v);
    const VV xy = hn::Add(sq, hn::Shuffle2301(sq));
    return hn::Broadcast<0>(hn::Add(xy, hn::Shuffle1032(sq)));
}
// glm::min and glm::max, lane by lane, ties and NaN included.
template <class VV> HWY_INLINE VV MinN(VV a, VV b) { return hn::IfThenElse(hn::Lt(b, a), b, a); }
// The order of arguments matters. A comparison with NaN is false and returns a, so with the
// running value passed first, a NaN in the new value does not replace it.
template <class VV> HWY_INLINE VV MaxN(VV a, VV b) { return hn::IfThenElse(hn::Lt(a, b), b, a); }

// Each block's turns for a cross product, (y, z, x, w) and (z, x, y, w).
template <class DV> struct TurnsN {
    decltype(hn::SetTableIndices(DV(), static_cast<const std::int32_t*>(nullptr))) yzx, zxy;
    TurnsN() {
        HWY_ALIGN std::int32_t a[16], b[16];
        static constexpr std::int32_t kYzx[4] = {1, 2, 0, 3}, kZxy[4] = {2, 0, 1, 3};
        for (int i = 0; i < 16; ++i) {
            // Indices stay within their own block. Lane 6 is z of the second particle; it gets 4 +
            // kYzx[2] = 4, that particle's x. All 16 entries are filled, whatever part of them a
            // narrower vector uses.
            a[i] = (i & ~3) + kYzx[i & 3];
            b[i] = (i & ~3) + kZxy[i & 3];
        }
        yzx = hn::SetTableIndices(DV(), a);
        zxy = hn::SetTableIndices(DV(), b);
    }
    hn::Vec<DV> Yzx(hn::Vec<DV> v) const { return hn::TableLookupLanes(v, yzx); }
    hn::Vec<DV> Zxy(hn::Vec<DV> v) const { return hn::TableLookupLanes(v, zxy); }
};

// A vec3 in every block (w zero).
template <class DV> HWY_INLINE hn::Vec<DV> Dup3(DV dv, const glm::vec3& v) {
    const glm::vec4 w(v, 0.0f);
    // The four floats are repeated in every block, so one body-wide constant meets each particle
    // of the group.
    return hn::LoadDup128(dv, &w.x);
}

// The recovery damping's constants in every block, loaded once a run.
template <class DV> struct DamperN {
    using VV = hn::Vec<DV>;
    TurnsN<DV> t;
    VV anchor, offset, velocity, spinYzx, spinZxy, lostYzx, lostZxy, keep, xyz;
    explicit DamperN(const RecoveryDamping& r) {
        const DV dv;
        anchor = Dup3(dv, r.anchor);
        offset = Dup3(dv, r.offset);
        velocity = Dup3(dv, r.velocity);
        const VV spin = Dup3(dv, r.spin), lost = Dup3(dv, r.lost);
        spinYzx = t.Yzx(spin);
        spinZxy = t.Zxy(spin);
        lostYzx = t.Yzx(lost);
        lostZxy = t.Zxy(lost);
        keep = hn::Set(dv, r.keep);
        // Ones in x, y and z and zero in w; comparing it with zero in Apply gives a mask that
        // clears w.
        xyz = Dup3(dv, glm::vec3(1.0f));
    }
    // Splits a velocity into the rigid motion at the particle's place, velocity + spin x r, and
    // the rest, and scales only the rest by keep. With keep 0.75, a particle 2 faster than the
    // rigid motion stays 1.5 faster. The term lost x r is added after the scaling, so keep does
    // not shrink it.
    HWY_INLINE VV Apply(VV p, VV v) const {
        const VV r = hn::Sub(hn::Sub(p, anchor), offset);
        const VV rYzx = t.Yzx(r), rZxy = t.Zxy(r);
        const VV rigid = hn::Add(velocity, Cross(spinYzx, spinZxy, rYzx, rZxy));
        const VV damped =
            hn::Add(hn::Add(rigid, hn::Mul(hn::Sub(v, rigid), keep)), Cross(lostYzx, lostZxy, rYzx, rZxy));
        return hn::IfThenElseZero(hn::Gt(xyz, hn::Zero(DV())), damped);
    }
};

// Folds a run's blocks into what the pass found so far: the largest of their first lanes, and
// their smallest and largest lanes.
template <class DV> HWY_INLINE float MaxOfBlocks(DV dv, hn::Vec<DV> v, float m) {
    // Reads one lane per block, f[0] and f[4] for an eight-lane vector, so the value has to be in
    // each block's first lane.
    HWY_ALIGN float f[16];
    hn::Store(v, dv, f);
    for (std::size_t b = 0; b < hn::Lanes(dv); b += 4) m = std::max(m, f[b]);
    return m;
}
// Unlike MaxOfBlocks this uses all four lanes of a block, since each axis has a bound of its own.
template <class DV>
HWY_INLINE void FoldBlocks(DV dv, hn::Vec<DV> lo, hn::Vec<DV> hi, glm::vec4& outLo, glm::vec4& outHi) {
    HWY_ALIGN float l[16], h[16];
    hn::Store(lo, dv, l);
    hn::Store(hi, dv, h);
    for (std::size_t b = 0; b < hn::Lanes(dv); b += 4) {
        outLo = glm::min(outLo, glm::vec4(l[b], l[b + 1], l[b + 2], l[b + 3]));
        outHi = glm::max(outHi, glm::vec4(h[b], h[b + 1], h[b + 2], h[b + 3]));
    }
}

// Adds delta x r to each velocity, with r measured from the centre, and returns the largest
// squared speed. The turn's w is masked to zero, so the stored w of the velocity is left alone,
// though it still counts in the speed.
float SpinBodyWide(const SpinPass& p) {
    const D d;
    const TurnsN<D> t;
    const V delta = Load3(p.delta), centre = Load3(p.centre);
    const V deltaYzx = t.Yzx(delta), deltaZxy = t.Zxy(delta);
    const M xyz = hn::FirstN(d, 3);
    float maxSpeed2 = 0.0f;
    for (std::uint32_t i = p.first; i < p.first + p.count; ++i) {
        const V r = hn::Sub(Load(p.pos[i]), centre);
        const V turn = hn::IfThenElseZero(xyz, Cross(deltaYzx, deltaZxy, t.Yzx(r), t.Zxy(r)));
        const V v = hn::Add(Load(p.vel[i]), turn);
        Store(v, p.vel[i]);
        maxSpeed2 = std::max(maxSpeed2, Sum4(hn::Mul(v, v)));
    }
    return maxSpeed2;
}

// The velocities and drifts of particles [from, to) of a body, a whole number of vectors of them.
template <class DV, bool kVelocities>
HWY_INLINE void VelocityRun(DV dv, const VelocityPass& p, const glm::vec4* wideFrom, const glm::vec4* listFrom,
                            std::uint32_t from, std::uint32_t to, VelocityResult& out) {
    using VV = hn::Vec<DV>;
    // Particles per vector: 4 lanes hold 1, 8 hold 2 and 16 hold 4. The length of [from, to) must
    // be a multiple of this, or the last load and store would run past the range.
    const std::uint32_t n = static_cast<std::uint32_t>(hn::Lanes(dv) / 4);
    const VV invH = hn::Set(dv, p.invH);
    const VV vmax = hn::Set(dv, p.maxSpeed), vmax2 = hn::Set(dv, p.maxSpeed * p.maxSpeed);
    VV wide2 = hn::Zero(dv), list2 = hn::Zero(dv);
    for (std::uint32_t i = from; i < to; i += n) {
        const VV x = LoadN(dv, p.pos + i);
        // Decided at compile time, so a run that only measures drift neither reads prev nor writes
        // velocities.
        if constexpr (kVelocities) {
            VV v = hn::Mul(hn::Sub(x, LoadN(dv, p.prev + i)), invH);
            const VV s2 = Length2N(v);
            const auto fast = hn::Gt(s2, vmax2);
            // With a limit of 10, the velocity (12, 0, 16) has s2 = 400 and is scaled by 10 / 20
            // to (6, 0, 8). Slower particles in the same group keep their value through the mask,
            // even where a zero s2 makes the quotient infinite. The root and division are skipped
            // when the whole group is within the limit.
            if (!hn::AllFalse(dv, fast)) v = hn::IfThenElse(fast, hn::Mul(v, hn::Div(vmax, hn::Sqrt(s2))), v);
            StoreN(dv, v, p.vel + i);
        }
        // Distances stay squared, so no root is needed. MaxN keeps the running value first.
        wide2 = MaxN(wide2, Length2N(hn::Sub(x, LoadN(dv, wideFrom + i))));
        list2 = MaxN(list2, Length2N(hn::Sub(x, LoadN(dv, listFrom + i))));
    }
    out.wide2 = MaxOfBlocks(dv, wide2, out.wide2);
    out.list2 = MaxOfBlocks(dv, list2, out.list2);
}

// Adds the blocks of c to acc one after another, as a sum taken particle after particle would.
template <class DV> HWY_INLINE void AddInOrder(DV dv, V& acc, hn::Vec<DV> c) {
    // Halves the vector until single blocks remain, lower half first, so four particles add as
    // (((acc + p0) + p1) + p2) + p3. Float addition depends on order; adding blocks side by side
    // would make the sums vary with the processor's vector width.
    if constexpr (hn::MaxLanes(DV()) <= 4) {
        (void)dv;
        acc = hn::Add(acc, c);
    } else {
        const hn::Half<DV> dh;
        AddInOrder(dh, acc, hn::LowerHalf(dh, c));
        AddInOrder(dh, acc, hn::UpperHalf(dh, c));
    }
}

// s[0] in every lane of the first block, s[1] in the second's and so on.
template <class DV> HWY_INLINE hn::Vec<DV> PerBlock(DV dv, const float* s) {
    if constexpr (hn::MaxLanes(DV()) <= 4) {
        return hn::Set(dv, s[0]);
    } else {
        const hn::Half<DV> dh;
        // For 16 lanes the half holds two blocks, so the lower half takes s[0] and s[1] and the
        // upper one s[2] and s[3]. Combine takes the upper half first.
        return hn::Combine(dv, PerBlock(dh, s + hn::MaxLanes(dh) / 4), PerBlock(dh, s));
    }
}

// Each block's third lane, and its fourth, as masks.
template <class DV> HWY_INLINE hn::Mask<DV> ThirdLanes(DV dv) {
    return hn::Gt(Dup3(dv, glm::vec3(0, 0, 1)), hn::Zero(dv));
}
template <class DV> HWY_INLINE hn::Mask<DV> FourthLanes(DV dv) {
    return hn::Eq(Dup3(dv, glm::vec3(1.0f)), hn::Zero(dv));
}

// The deformation sums of particles [from, to) of a body, a whole number of vectors of them: each
// particle's terms side by side, added to the sums in particle order. m v . y rides in the unused
// fourth lane of the m x sum, and the three cross moments share one sum. Cross products are summed
// turned: a * b.yzx - a.yzx * b is (a x b).zxy with glm's arithmetic lane by lane, two turns a
// particle instead of four.
enum GatherSum { kMX, kMV, kL, kMY, kXY, kDiag, kCross, kGatherSums };

// Adds into acc without clearing it, so the run over whole vectors and the one over the remaining
// particles build one set of sums. It reads p.vel, which must already hold the new velocities.
template <class DV> HWY_INLINE void GatherRun(DV dv, const VelocityPass& p, std::uint32_t from, std::uint32_t to,
                                              const glm::vec3& anchor3, V (&acc)[kGatherSums]) {
    using VV = hn::Vec<DV>;
    const TurnsN<DV> t;
    const std::uint32_t n = static_cast<std::uint32_t>(hn::Lanes(dv) / 4);
    const VV anchor = Dup3(dv, anchor3);
    const VV c0 = Dup3(dv, p.rotation[0]), c1 = Dup3(dv, p.rotation[1]), c2 = Dup3(dv, p.rotation[2]);
    const auto lane2 = ThirdLanes(dv), lane3 = FourthLanes(dv);
    for (std::uint32_t i = from; i < to; i += n) {
        const VV v = LoadN(dv, p.vel + i), q = LoadN(dv, p.rest + i);
        // The fourth component of a rest position is the particle's mass.
        const VV m = hn::Broadcast<3>(q);
        const VV x = hn::Sub(LoadN(dv, p.pos + i), anchor);
        // The rest position turned by the body's rotation, column by column. The difference y
        // below is how far the particle is from that rigid pose, both measured from the anchor.
        const VV posed = hn::Add(hn::Add(hn::Mul(c0, hn::Broadcast<0>(q)), hn::Mul(c1, hn::Broadcast<1>(q))),
                                 hn::Mul(c2, hn::Broadcast<2>(q)));
        const VV y = hn::Sub(x, posed);
        const VV mx = hn::Mul(x, m);
        const VV mxYzx = t.Yzx(mx);
        const VV sq = hn::Mul(v, y);
        // Only the first lane holds (x + y) + z of v * y, times the mass. The other lanes hold
        // mixed sums, which is why the next line broadcasts lane 0 before picking the fourth.
        const VV vy = hn::Mul(m, hn::Add(hn::Add(sq, hn::Shuffle2301(sq)), hn::Shuffle1032(sq)));
        AddInOrder(dv, acc[kMX], hn::IfThenElse(lane3, hn::Broadcast<0>(vy), mx));
        AddInOrder(dv, acc[kMV], hn::Mul(v, m));
        // The first lane is mx.x * v.y - mx.y * v.x, the z of the cross product, so the sum builds
        // up as (z, x, y) and GatherDeformation turns it back.
        AddInOrder(dv, acc[kL], hn::Sub(hn::Mul(mx, t.Yzx(v)), hn::Mul(mxYzx, v)));
        AddInOrder(dv, acc[kMY], hn::Mul(y, m));
        AddInOrder(dv, acc[kXY], hn::Sub(hn::Mul(mx, t.Yzx(y)), hn::Mul(mxYzx, y)));
        AddInOrder(dv, acc[kDiag], hn::Mul(mx, x));
        // Lanes give xy, yz and xz. The third is taken as (m * x) * z instead of (m * z) * x,
        // which is the same product but can round differently.
        AddInOrder(dv, acc[kCross], hn::IfThenElse(lane2, hn::Mul(mxYzx, x), hn::Mul(mx, t.Yzx(x))));
    }
}

// Needs at least one particle, because the first one's place serves as the anchor. Offsets from it
// stay small even when the body is far from the origin, so the products lose less precision.
HWY_INLINE void GatherDeformation(const VelocityPass& p, DeformationSums& out) {
    const DW dw;
    const std::uint32_t n = static_cast<std::uint32_t>(hn::Lanes(dw) / 4);
    // With 11 particles and 4 per vector, whole is begin + 8 and the last three go one at a time.
    // With fewer than 4 the wide run is empty.
    const std::uint32_t begin = p.first, end = begin + p.count, whole = begin + p.count / n * n;
    const glm::vec3 anchor = solver::V3(p.pos[begin]);
    V acc[kGatherSums];
    for (V& a : acc) a = hn::Zero(D());
    GatherRun(dw, p, begin, whole, anchor, acc);
    GatherRun(D(), p, whole, end, anchor, acc);
    HWY_ALIGN float mx[4];
    hn::Store(acc[kMX], D(), mx);
    out.mx = glm::vec3(mx[0], mx[1], mx[2]);
    out.vy = mx[3];
    out.mv = Lanes3(acc[kMV]);
    const glm::vec3 l = Lanes3(acc[kL]), xy = Lanes3(acc[kXY]);  // kept turned: (z, x, y)
    out.l = glm::vec3(l.y, l.z, l.x);
    out.my = Lanes3(acc[kMY]);
    out.xy = glm::vec3(xy.y, xy.z, xy.x);
    const glm::vec3 diag = Lanes3(acc[kDiag]), cross = Lanes3(acc[kCross]);
    out.moments.xx = diag.x;
    out.moments.yy = diag.y;
    out.moments.zz = diag.z;
    out.moments.xy = cross.x;
    out.moments.yz = cross.y;
    out.moments.xz = cross.z;
}

// Particles [from, to) of a body, a whole number of vectors of them. A group with anything not
// finite in a place, velocity, spin or force is guarded particle by particle first.
template <class DV> HWY_INLINE void ForceRun(DV dv, const ForcePass& p, std::uint32_t from, std::uint32_t to, V& sumMX,
                                             V& sumSpin, float& maxSpeed2) {
    using VV = hn::Vec<DV>;
    const std::uint32_t n = static_cast<std::uint32_t>(hn::Lanes(dv) / 4);
    const VV zero = hn::Zero(dv), anchor = Dup3(dv, p.anchor);
    const auto w = FourthLanes(dv);
    VV speed2 = zero;
    for (std::uint32_t i = from; i < to; i += n) {
        VV x = LoadN(dv, p.pos + i), v = LoadN(dv, p.vel + i), spin = LoadN(dv, p.angVel + i),
           f = LoadN(dv, p.force + i);
        // x * 0 is 0 for every finite x: one test for the four vectors' places.
        const VV probe =
            hn::Add(hn::Add(hn::Mul(x, zero), hn::Mul(v, zero)), hn::Add(hn::Mul(spin, zero), hn::Mul(f, zero)));
        // Infinity or NaN times 0 is NaN, which fails the test, while a negative zero still equals
        // 0. The w lanes are passed regardless. One bad value sends the whole group through the
        // guard.
        if (!hn::AllTrue(dv, hn::Or(hn::Eq(probe, zero), w))) {
            for (std::uint32_t k = i; k < i + n; ++k) kernels::GuardParticle(p, k);
            // Loaded again because GuardParticle repairs the arrays and not the vectors already
            // read.
            x = LoadN(dv, p.pos + i);
            v = LoadN(dv, p.vel + i);
            spin = LoadN(dv, p.angVel + i);
            f = LoadN(dv, p.force + i);
        }
        // invMass * dt first, as the scalar form has it, one factor per block.
        float scale[4];
        for (std::uint32_t k = 0; k < n; ++k) scale[k] = p.invMass[i + k] * p.dt;
        v = hn::Add(v, hn::Mul(f, PerBlock(dv, scale)));
        StoreN(dv, v, p.vel + i);
        // The force has now gone into the velocity; clearing it lets the next step gather forces
        // from zero.
        StoreN(dv, zero, p.force + i);
        const VV m = hn::Broadcast<3>(LoadN(dv, p.rest + i));
        AddInOrder(dv, sumMX, hn::Mul(m, hn::Sub(x, anchor)));
        AddInOrder(dv, sumSpin, spin);
        // glm::dot of all four lanes, (x*x + y*y) + (z*z + w*w), in each block's first lane.
        const VV sq = hn::Mul(v, v);
        const VV pairs = hn::Add(sq, hn::Shuffle2301(sq));
        speed2 = MaxN(speed2, hn::Add(pairs, hn::Shuffle1032(pairs)));
    }
    maxSpeed2 = MaxOfBlocks(dv, speed2, maxSpeed2);
}

// Both runs share the sums and the largest speed, so the single particles carry on where the last
// whole group ended. For a count of 0 both ranges are empty and the two sums come back as zero.
ForceResult ApplyBodyForcesWide(const ForcePass& p) {
    const DW dw;
    const std::uint32_t n = static_cast<std::uint32_t>(hn::Lanes(dw) / 4);
    const std::uint32_t begin = p.first, end = begin + p.count, whole = begin + p.count / n * n;
    V sumMX = hn::Zero(D()), sumSpin = hn::Zero(D());
    ForceResult out;
    ForceRun(dw, p, begin, whole, sumMX, sumSpin, out.maxSpeed2);
    ForceRun(D(), p, whole, end, sumMX, sumSpin, out.maxSpeed2);
    out.mx = Lanes3(sumMX);
    out.spin = Lanes3(sumSpin);
    return out;
}

template <bool kVelocities> HWY_INLINE void VelocityLoop(const VelocityPass& p, VelocityResult& out) {
    const DW dw;
    const std::uint32_t n = static_cast<std::uint32_t>(hn::Lanes(dw) / 4);
    const std::uint32_t begin = p.first, end = begin + p.count, whole = begin + p.count / n * n;
    // A missing list is measured against the particles themselves: no drift, and no branch.
    const glm::vec4* const wideFrom = p.wideFrom ? p.wideFrom : p.pos;
    const glm::vec4* const listFrom = p.listFrom ? p.listFrom : p.pos;
    VelocityRun<DW, kVelocities>(dw, p, wideFrom, listFrom, begin, whole, out);
    VelocityRun<D, kVelocities>(D(), p, wideFrom, listFrom, whole, end, out);
}

// The velocities of the whole body are finished before the sums are gathered, since these read
// p.vel. The choice between the two loops is made once per body instead of once per particle.
VelocityResult UpdateBodyVelocitiesWide(const VelocityPass& p) {
    VelocityResult out;
    p.velocities ? VelocityLoop<true>(p, out) : VelocityLoop<false>(p, out);
    // The body has just been read and written: the sums read it again from the nearest cache.
    if (p.gather && p.count > 0) GatherDeformation(p, out.sums);
    return out;
}

// For each particle the order is damping, gravity, keep, the speed limit and then the move. The
// limit comes last among the velocity changes, so no move is longer than maxSpeed * h.
template <class DV, bool kDamp>
HWY_INLINE void PredictRun(DV dv, const PredictPass& p, std::uint32_t from, std::uint32_t to, PredictResult& out) {
    using VV = hn::Vec<DV>;
    const std::uint32_t n = static_cast<std::uint32_t>(hn::Lanes(dv) / 4);
    const DamperN<DV> damper(p.damping);
    const VV dv4 = hn::LoadDup128(dv, &p.gravityStep.x), keep = hn::Set(dv, p.keep), h = hn::Set(dv, p.h);
    const VV vmax = hn::Set(dv, p.maxSpeed), vmax2 = hn::Set(dv, p.maxSpeed * p.maxSpeed);
    // Bounds start inverted so that the first particle sets them; a run over an empty range leaves
    // them so and does not narrow what was found. The travel starts from the value found so far.
    VV lo = hn::Set(dv, 1e30f), hi = hn::Set(dv, -1e30f), travel = hn::Set(dv, out.travel2);
    for (std::uint32_t i = from; i < to; i += n) {
        const VV x = LoadN(dv, p.pos + i);
        VV v = LoadN(dv, p.vel + i);
        if constexpr (kDamp) v = damper.Apply(x, v);
        // Gravity is added before the scaling: with v.y = -1, a gravity step of -0.2 and keep 0.5
        // the result is -0.6.
        v = hn::Mul(hn::Add(v, dv4), keep);
        const VV s2 = Length2N(v);
        const auto fast = hn::Gt(s2, vmax2);
        if (!hn::AllFalse(dv, fast)) v = hn::IfThenElse(fast, hn::Mul(v, hn::Div(vmax, hn::Sqrt(s2))), v);
        StoreN(dv, v, p.vel + i);
        const VV q = hn::Add(x, hn::Mul(v, h));
        // The place before the move is kept in prev, which is what a velocity taken as (pos -
        // prev) * invH needs.
        StoreN(dv, x, p.prev + i);
        StoreN(dv, q, p.pos + i);
        // Both ends of the move count, so the box encloses the straight path between them and not
        // just the new place.
        lo = MinN(lo, MinN(x, q));
        hi = MaxN(hi, MaxN(x, q));
        const VV start = LoadN(dv, p.start + i);
        travel = MaxN(travel, MaxN(Length2N(hn::Sub(x, start)), Length2N(hn::Sub(q, start))));
    }
    FoldBlocks(dv, lo, hi, out.lo, out.hi);
    out.travel2 = MaxOfBlocks(dv, travel, out.travel2);
}

template <bool kDamp> HWY_INLINE void PredictLoop(const PredictPass& p, PredictResult& out) {
    const DW dw;
    const std::uint32_t n = static_cast<std::uint32_t>(hn::Lanes(dw) / 4);
    const std::uint32_t begin = p.first, end = begin + p.count, whole = begin + p.count / n * n;
    // Starts from the travel passed in, so the result does not fall below it.
    out.travel2 = p.travel2;
    PredictRun<DW, kDamp>(dw, p, begin, whole, out);
    PredictRun<D, kDamp>(D(), p, whole, end, out);
}

PredictResult PredictBodyWide(const PredictPass& p) {
    PredictResult out;
    p.damping.on ? PredictLoop<true>(p, out) : PredictLoop<false>(p, out);
    return out;
}

// The damping and the settling of particles [from, to) of a body, a whole number of vectors of them.
template <class DV, bool kDamp> HWY_INLINE void SettleRun(DV dv, const SettlePass& p, std::uint32_t from,
                                                          std::uint32_t to, V& shift, SettleResult& out) {
    using VV = hn::Vec<DV>;
    const std::uint32_t n = static_cast<std::uint32_t>(hn::Lanes(dv) / 4);
    const DamperN<DV> damper(p.damping);
    const VV invDt = hn::Set(dv, p.invDt), hold2 = hn::Set(dv, p.hold2), tolerance = hn::Set(dv, p.tolerance);
    const VV quarter = hn::Set(dv, 0.25f), zero = hn::Zero(dv);
    VV maxSpeed2 = zero;
    std::uint32_t moving = 0;
    for (std::uint32_t i = from; i < to; i += n) {
        VV x = LoadN(dv, p.pos + i);
        VV v = LoadN(dv, p.vel + i);
        // Damping comes first, so the comparison with the step's velocity below sees the damped
        // value.
        if constexpr (kDamp) v = damper.Apply(x, v);
        const VV start = LoadN(dv, p.start + i);
        const VV moved = hn::Sub(x, start);
        const VV d2 = Length2N(moved);
        // Added before any particle is put back, so the shift includes the small moves of held
        // particles.
        AddInOrder(dv, shift, moved);
        const auto held = hn::Lt(d2, hold2);
        // Length2N fills all four lanes, so each moving particle counts four times; 8 true lanes
        // mean 2 particles. Ge is used instead of the inverse of held because a NaN distance is
        // neither, as in the scalar form.
        moving += static_cast<std::uint32_t>(hn::CountTrue(dv, hn::Ge(d2, hold2))) / 4;
        const VV stepVelocity = hn::Mul(moved, invDt);
        // glm::dot of all four lanes, (x*x + y*y) + (z*z + w*w), in each block.
        const VV sq = hn::Mul(stepVelocity, stepVelocity);
        const VV pairs = hn::Add(sq, hn::Shuffle2301(sq));
        const VV speed2 = hn::Broadcast<0>(hn::Add(pairs, hn::Shuffle1032(pairs)));
        // The allowed difference grows with the step's speed. With tolerance 0.1 and a speed of 2
        // the limit is 0.6: a velocity that differs by 0.5 stays, one that differs by 0.7 is
        // replaced by the step's own.
        const VV limit = hn::Add(tolerance, hn::Mul(quarter, hn::Sqrt(speed2)));
        v = hn::IfThenElse(hn::Gt(Length2N(hn::Sub(v, stepVelocity)), hn::Mul(limit, limit)), stepVelocity, v);
        // Held particles are left out, since their velocity is about to be cleared.
        maxSpeed2 = hn::IfThenElse(held, maxSpeed2, MaxN(maxSpeed2, Length2N(v)));
        // A particle that moved less than the hold distance goes back exactly to its start with
        // zero velocity, so tiny moves do not add up over steps.
        StoreN(dv, hn::IfThenElse(held, start, x), p.pos + i);
        StoreN(dv, hn::IfThenElseZero(hn::Not(held), v), p.vel + i);
    }
    out.maxSpeed2 = MaxOfBlocks(dv, maxSpeed2, out.maxSpeed2);
    out.moving += moving;
}

// The fit's sums over particles [from, to) of a settled body, a whole number of vectors of them:
// each particle's terms side by side, added to the sums in particle order (the bounds do not
// depend on it).
enum FitSum { kFitMX, kFitMV, kFitL, kFitA0, kFitA1, kFitA2, kFitDiag, kFitCross, kFitSums };

template <class DV> HWY_INLINE void FitRun(DV dv, const SettlePass& p, std::uint32_t from, std::uint32_t to,
                                           const glm::vec3& anchor3, V (&acc)[kFitSums], FitSums& fit) {
    using VV = hn::Vec<DV>;
    const TurnsN<DV> t;
    const std::uint32_t n = static_cast<std::uint32_t>(hn::Lanes(dv) / 4);
    const VV anchor = Dup3(dv, anchor3);
    const auto lane2 = ThirdLanes(dv);
    VV lo = hn::Set(dv, 1e30f), hi = hn::Set(dv, -1e30f);
    for (std::uint32_t i = from; i < to; i += n) {
        const VV v = LoadN(dv, p.vel + i), q = LoadN(dv, p.rest + i);
        const VV x = hn::Sub(LoadN(dv, p.pos + i), anchor);
        const VV mx = hn::Mul(x, hn::Broadcast<3>(q));
        const VV mxYzx = t.Yzx(mx);
        AddInOrder(dv, acc[kFitMX], mx);
        AddInOrder(dv, acc[kFitMV], hn::Mul(v, hn::Broadcast<3>(q)));
        AddInOrder(dv, acc[kFitL], hn::Sub(hn::Mul(mx, t.Yzx(v)), hn::Mul(mxYzx, v)));
        // Each sum is one column of sum(m * x * q^T): the weighted offset times one component of
        // the rest position.
        AddInOrder(dv, acc[kFitA0], hn::Mul(mx, hn::Broadcast<0>(q)));
        AddInOrder(dv, acc[kFitA1], hn::Mul(mx, hn::Broadcast<1>(q)));
        AddInOrder(dv, acc[kFitA2], hn::Mul(mx, hn::Broadcast<2>(q)));
        AddInOrder(dv, acc[kFitDiag], hn::Mul(mx, x));
        AddInOrder(dv, acc[kFitCross], hn::IfThenElse(lane2, hn::Mul(mxYzx, x), hn::Mul(mx, t.Yzx(x))));
        lo = MinN(lo, x);
        hi = MaxN(hi, x);
    }
    // Starts from the bounds already in fit, so the second run widens what the first one found.
    // The added w is dropped again afterwards.
    glm::vec4 lo4(fit.lo, 0.0f), hi4(fit.hi, 0.0f);
    FoldBlocks(dv, lo, hi, lo4, hi4);
    fit.lo = solver::V3(lo4);
    fit.hi = solver::V3(hi4);
}

HWY_INLINE void GatherFit(const SettlePass& p, FitSums& fit) {
    const DW dw;
    const std::uint32_t n = static_cast<std::uint32_t>(hn::Lanes(dw) / 4);
    const std::uint32_t begin = p.first, end = begin + p.count, whole = begin + p.count / n * n;
    const glm::vec3 anchor = solver::V3(p.pos[begin]);
    V acc[kFitSums];
    for (V& a : acc) a = hn::Zero(D());
    FitRun(dw, p, begin, whole, anchor, acc, fit);
    FitRun(D(), p, whole, end, anchor, acc, fit);
    // The sums and bounds are all relative to this point, so whoever reads them needs it to get
    // back to world positions.
    fit.anchor = anchor;
    fit.mx = Lanes3(acc[kFitMX]);
    fit.mv = Lanes3(acc[kFitMV]);
    const glm::vec3 l = Lanes3(acc[kFitL]);  // kept turned: (z, x, y)
    fit.l = glm::vec3(l.y, l.z, l.x);
    fit.a0 = Lanes3(acc[kFitA0]);
    fit.a1 = Lanes3(acc[kFitA1]);
    fit.a2 = Lanes3(acc[kFitA2]);
    const glm::vec3 diag = Lanes3(acc[kFitDiag]), cross = Lanes3(acc[kFitCross]);
    fit.moments.xx = diag.x;
    fit.moments.yy = diag.y;
    fit.moments.zz = diag.z;
    fit.moments.xy = cross.x;
    fit.moments.yz = cross.y;
    fit.moments.xz = cross.z;
}

// The fit has to wait for both runs, because it reads the places and velocities that settling
// leaves, including those of held particles.
template <bool kDamp> HWY_INLINE void SettleLoop(const SettlePass& p, SettleResult& out) {
    const DW dw;
    const std::uint32_t n = static_cast<std::uint32_t>(hn::Lanes(dw) / 4);
    const std::uint32_t begin = p.first, end = begin + p.count, whole = begin + p.count / n * n;
    V shift = hn::Zero(D());
    SettleRun<DW, kDamp>(dw, p, begin, whole, shift, out);
    SettleRun<D, kDamp>(D(), p, whole, end, shift, out);
    Store(shift, out.shift);
    GatherFit(p, out.fit);
}

SettleResult SettleBodyWide(const SettlePass& p) {
    SettleResult out;
    // GatherFit takes its anchor from the first particle, so an empty body has to return here.
    if (p.count == 0) return out;
    p.damping.on ? SettleLoop<true>(p, out) : SettleLoop<false>(p, out);
    return out;
}

// Writes both the velocity and the spin of each particle but leaves its place alone. The
// velocity's w is cleared by the mask.
template <class DV> HWY_INLINE void WobbleRun(DV dv, const WobblePass& p, std::uint32_t from, std::uint32_t to) {
    using VV = hn::Vec<DV>;
    const TurnsN<DV> t;
    const std::uint32_t n = static_cast<std::uint32_t>(hn::Lanes(dv) / 4);
    const VV centre = Dup3(dv, p.centre), linear = Dup3(dv, p.linear), beta = hn::Set(dv, p.beta);
    const VV spin = Dup3(dv, p.spin), excess = Dup3(dv, p.excess);
    const VV spinYzx = t.Yzx(spin), spinZxy = t.Zxy(spin), excessYzx = t.Yzx(excess), excessZxy = t.Zxy(excess);
    const auto xyz = hn::Gt(Dup3(dv, glm::vec3(1.0f)), hn::Zero(dv));
    for (std::uint32_t i = from; i < to; i += n) {
        const VV r = hn::Sub(LoadN(dv, p.pos + i), centre);
        const VV rYzx = t.Yzx(r), rZxy = t.Zxy(r);
        // The excess spin is taken out of the velocity first, and only the remainder is blended
        // towards the rigid motion.
        VV v = hn::Sub(LoadN(dv, p.vel + i), Cross(excessYzx, excessZxy, rYzx, rZxy));
        const VV rigid = hn::Add(linear, Cross(spinYzx, spinZxy, rYzx, rZxy));
        // With beta 0.25, a component of 0 and a rigid value of 4 the result is 1. A beta of 0
        // changes nothing here and 1 makes the motion fully rigid.
        v = hn::Add(v, hn::Mul(hn::Sub(rigid, v), beta));
        StoreN(dv, hn::IfThenElseZero(xyz, v), p.vel + i);
        // Every particle takes the body's spin, replacing whatever spin it had.
        StoreN(dv, spin, p.angVel + i);
    }
}

void DampBodyWobbleWide(const WobblePass& p) {
    const DW dw;
    const std::uint32_t n = static_cast<std::uint32_t>(hn::Lanes(dw) / 4);
    const std::uint32_t begin = p.first, end = begin + p.count, whole = begin + p.count / n * n;
    WobbleRun(dw, p, begin, whole);
    WobbleRun(D(), p, whole, end);
}
#endif  // HWY_TARGET == HWY_SCALAR

}  // namespace jw::softbody::HWY_NAMESPACE
HWY_AFTER_NAMESPACE();

#if HWY_ONCE
namespace jw::softbody {

// Builds a table of the versions compiled for each target, so a function of this name must exist
// in every target's namespace, the scalar branch included. HWY_ONCE keeps the tables and the code
// below from being defined again on each pass.
HWY_EXPORT(ApplyBodyForcesWide);
HWY_EXPORT(SpinBodyWide);
HWY_EXPORT(UpdateBodyVelocitiesWide);
HWY_EXPORT(PredictBodyWide);
HWY_EXPORT(SettleBodyWide);
HWY_EXPORT(DampBodyWobbleWide);

// Picks the entry for the running processor from the table; callers see one plain function.
ForceResult ApplyBodyForces(const ForcePass& p) { return HWY_DYNAMIC_DISPATCH(ApplyBodyForcesWide)(p); }
float SpinBody(const SpinPass& p) { return HWY_DYNAMIC_DISPATCH(SpinBodyWide)(p); }
VelocityResult UpdateBodyVelocities(const VelocityPass& p) { return HWY_DYNAMIC_DISPATCH(UpdateBodyVelocitiesWide)(p); }
PredictResult PredictBody(const PredictPass& p) { return HWY_DYNAMIC_DISPATCH(PredictBodyWide)(p); }
SettleResult SettleBody(const SettlePass& p) { return HWY_DYNAMIC_DISPATCH(SettleBodyWide)(p); }
void DampBodyWobble(const WobblePass& p) { HWY_DYNAMIC_DISPATCH(DampBodyWobbleWide)(p); }

namespace kernels {

using solver::V3;
using solver::V4;

namespace {

inline float Length2(const glm::vec4& v) { return v.x * v.x + v.y * v.y + v.z * v.z; }

// The scalar form of DamperN::Apply. Anchor and offset are subtracted one after the other there
// too, so both forms round alike.
inline glm::vec4 Damp(const RecoveryDamping& r, const glm::vec4& x, const glm::vec4& vel) {
    const glm::vec3 rel = V3(x) - r.anchor - r.offset;
    const glm::vec3 rigid = r.velocity + glm::cross(r.spin, rel);
    const glm::vec3 v = V3(vel);
    return V4(rigid + (v - rigid) * r.keep + glm::cross(r.lost, rel));
}

}  // namespace

void GuardParticle(const ForcePass& p, std::uint32_t i) {
    // Falls back to the previous place, and to the body's centre if that is not finite either.
    // Velocity and force become zero and the spin takes the last known one, so one bad value does
    // not spread into the body's sums.
    if (!solver::Finite(p.pos[i])) p.pos[i] = solver::Finite(p.prev[i]) ? p.prev[i] : V4(p.centre);
    if (!solver::Finite(p.vel[i])) p.vel[i] = glm::vec4(0.0f);
    if (!solver::Finite(p.angVel[i])) p.angVel[i] = V4(p.lastSpin);
    if (!solver::Finite(p.force[i])) p.force[i] = glm::vec4(0.0f);
}

// Guards every particle, where the wide form guards only groups that fail its test. The results
// agree, because the guard leaves finite values as they are.
ForceResult ApplyBodyForcesScalar(const ForcePass& p) {
    ForceResult out;
    for (std::uint32_t i = p.first; i < p.first + p.count; ++i) {
        GuardParticle(p, i);
        // An inverse mass of 0 makes the factor 0, so forces do not move such a particle.
        p.vel[i] += p.force[i] * (p.invMass[i] * p.dt);
        p.force[i] = glm::vec4(0.0f);
        // Divided by the total mass and added to the anchor, this sum gives the centre of mass.
        out.mx += p.rest[i].w * (V3(p.pos[i]) - p.anchor);
        out.spin += V3(p.angVel[i]);
        out.maxSpeed2 = std::max(out.maxSpeed2, glm::dot(p.vel[i], p.vel[i]));
    }
    return out;
}

float SpinBodyScalar(const SpinPass& p) {
    float maxSpeed2 = 0.0f;
    for (std::uint32_t i = p.first; i < p.first + p.count; ++i) {
        p.vel[i] += V4(glm::cross(p.delta, V3(p.pos[i]) - p.centre));
        maxSpeed2 = std::max(maxSpeed2, glm::dot(p.vel[i], p.vel[i]));
    }
    return maxSpeed2;
}

VelocityResult UpdateBodyVelocitiesScalar(const VelocityPass& p) {
    VelocityResult out;
    const std::uint32_t begin = p.first, end = begin + p.count;
    const glm::vec4* const pos = p.pos;
    const float vmax = p.maxSpeed, vmax2 = vmax * vmax;
    if (p.velocities) {
        for (std::uint32_t i = begin; i < end; ++i) {
            glm::vec4 v = (pos[i] - p.prev[i]) * p.invH;
            const float s2 = Length2(v);
            // Scaling by vmax over the speed keeps the direction and brings the length to vmax; s2
            // is above zero here, so the division is valid.
            if (s2 > vmax2) v = v * (vmax / std::sqrt(s2));
            p.vel[i] = v;
        }
    }
    // Finds the largest squared distance from a list of earlier places. A null list is skipped by
    // the callers below, where the wide form compares the particles with themselves.
    const auto drift2 = [&](const glm::vec4* from) {
        float moved2 = 0.0f;
        for (std::uint32_t i = begin; i < end; ++i) moved2 = std::max(moved2, Length2(pos[i] - from[i]));
        return moved2;
    };
    if (p.wideFrom) out.wide2 = drift2(p.wideFrom);
    if (p.listFrom) out.list2 = drift2(p.listFrom);
    // The sums start from the first particle's place, so an empty body leaves before that read.
    if (!p.gather || p.count == 0) return out;
    const glm::vec3 anchor = V3(pos[begin]);
    DeformationSums& s = out.sums;
    for (std::uint32_t i = begin; i < end; ++i) {
        const float m = p.rest[i].w;
        const glm::vec3 x = V3(pos[i]) - anchor;
        const glm::vec3 v = V3(p.vel[i]);
        // What remains of the offset once the rest position, turned by the rotation, is taken
        // away. It is relative to the anchor and not to the centre of mass, so it still contains a
        // shift common to all particles.
        const glm::vec3 y = x - p.rotation * V3(p.rest[i]);
        const glm::vec3 mx = x * m;
        s.mx += mx;
        s.mv += v * m;
        s.l += glm::cross(mx, v);
        s.my += y * m;
        s.xy += glm::cross(mx, y);
        s.vy += m * glm::dot(v, y);
        s.moments.Add(mx, x);
    }
    return out;
}

PredictResult PredictBodyScalar(const PredictPass& p) {
    PredictResult out;
    const std::uint32_t begin = p.first, end = begin + p.count;
    const float vmax = p.maxSpeed, vmax2 = vmax * vmax;
    glm::vec4 lo(1e30f), hi(-1e30f);
    float travel2 = p.travel2;
    for (std::uint32_t i = begin; i < end; ++i) {
        // Uses the place before the move, since the rigid motion it damps towards depends on where
        // the particle is now.
        if (p.damping.on) p.vel[i] = Damp(p.damping, p.pos[i], p.vel[i]);
        glm::vec4 v = (p.vel[i] + p.gravityStep) * p.keep;
        const float s2 = Length2(v);
        if (s2 > vmax2) v = v * (vmax / std::sqrt(s2));
        p.vel[i] = v;
        const glm::vec4 x = p.pos[i];
        const glm::vec4 q = x + v * p.h;
        p.prev[i] = x;
        p.pos[i] = q;
        lo = glm::min(lo, glm::min(x, q));
        hi = glm::max(hi, glm::max(x, q));
        const glm::vec4 from = p.start[i];
        // The start and end of this move are both measured from p.start, so the largest distance
        // is kept even if the particle heads back.
        travel2 = std::max(travel2, std::max(Length2(x - from), Length2(q - from)));
    }
    out.lo = lo;
    out.hi = hi;
    out.travel2 = travel2;
    return out;
}

SettleResult SettleBodyScalar(const SettlePass& p) {
    SettleResult out;
    const std::uint32_t begin = p.first, end = begin + p.count;
    if (p.count == 0) return out;
    glm::vec4* const pos = p.pos;
    glm::vec4* const vel = p.vel;
    for (std::uint32_t i = begin; i < end; ++i) {
        if (p.damping.on) vel[i] = Damp(p.damping, pos[i], vel[i]);
        const glm::vec4 d = pos[i] - p.start[i];
        const float d2 = d.x * d.x + d.y * d.y + d.z * d.z;
        out.shift += d;
        // Two separate tests instead of an else: a NaN distance passes neither, so such a particle
        // is not counted as moving and is not put back.
        if (d2 >= p.hold2) ++out.moving;
        if (d2 < p.hold2) {
            pos[i] = p.start[i];
            vel[i] = glm::vec4(0.0f);
            // Skips the velocity check and the speed maximum, which concern only particles that
            // really moved.
            continue;
        }
        const glm::vec4 stepVelocity = d * p.invDt;
        const glm::vec4 diff = vel[i] - stepVelocity;
        const float limit = p.tolerance + 0.25f * std::sqrt(glm::dot(stepVelocity, stepVelocity));
        // Squares are compared, which spares a root for the difference.
        if (diff.x * diff.x + diff.y * diff.y + diff.z * diff.z > limit * limit) vel[i] = stepVelocity;
        const glm::vec4 v = vel[i];
        out.maxSpeed2 = std::max(out.maxSpeed2, v.x * v.x + v.y * v.y + v.z * v.z);
    }
    // Taken after the loop, so that the fit describes the settled places and velocities.
    out.fit = FitSumsScalar(pos, vel, p.rest, p.first, p.count);
    return out;
}

// Needs count to be at least 1, since it reads pos[first] as the anchor without a check of its
// own; SettleBodyScalar returns earlier for an empty body.
FitSums FitSumsScalar(const glm::vec4* pos, const glm::vec4* vel, const glm::vec4* rest, std::uint32_t first,
                      std::uint32_t count) {
    FitSums s;
    const glm::vec3 anchor = V3(pos[first]);
    s.anchor = anchor;
    for (std::uint32_t i = first; i < first + count; ++i) {
        const glm::vec4& q = rest[i];
        const float m = q.w;
        const glm::vec3 x = V3(pos[i]) - anchor;
        const glm::vec3 v = V3(vel[i]);
        const glm::vec3 mx = x * m;
        s.mx += mx;
        s.mv += v * m;
        s.l += glm::cross(mx, v);
        // The columns of sum(m * x * q^T), the kind of matrix ExtractRotation works from, but
        // taken about the anchor. Moving it to the centre of mass is left to the reader of the
        // sums, with the help of mx.
        s.a0 += mx * q.x;
        s.a1 += mx * q.y;
        s.a2 += mx * q.z;
        s.moments.Add(mx, x);
        // Bounds of the offsets from the anchor, not of world positions.
        s.lo = glm::min(s.lo, x);
        s.hi = glm::max(s.hi, x);
    }
    return s;
}

void DampBodyWobbleScalar(const WobblePass& p) {
    const glm::vec4 spin4 = V4(p.spin);
    for (std::uint32_t i = p.first; i < p.first + p.count; ++i) {
        const glm::vec3 r = V3(p.pos[i]) - p.centre;
        // The excess turn is removed before the blend; the other way round, beta would act on a
        // velocity that still contains it.
        glm::vec3 v = V3(p.vel[i]) - glm::cross(p.excess, r);
        const glm::vec3 rigid = p.linear + glm::cross(p.spin, r);
        v += (rigid - v) * p.beta;
        p.vel[i] = V4(v);
        p.angVel[i] = spin4;
    }
}

}  // namespace kernels
}  // namespace jw::softbody
#endif  // HWY_ONCE
