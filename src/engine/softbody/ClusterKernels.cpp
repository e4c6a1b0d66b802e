// Compiled once per instruction set Highway targets on this platform (one for a static build such
// as the web's), picked at run time by what the processor has.
#include "engine/softbody/ClusterKernels.h"

#include <algorithm>
#include <cmath>

#include "engine/softbody/BestFitRotation.h"
#include "engine/softbody/SolverMath.h"

#undef HWY_TARGET_INCLUDE
#define HWY_TARGET_INCLUDE "engine/softbody/ClusterKernels.cpp"
#include <hwy/foreach_target.h>  // IWYU pragma: keep
#include <hwy/highway.h>

HWY_BEFORE_NAMESPACE();
namespace jw::softbody::HWY_NAMESPACE {

#if HWY_TARGET == HWY_SCALAR
// One lane only (compilers whose four-lane emulation Highway does not trust): the scalar forms.
void ClusterMomentsWide(const glm::vec4* pos, const std::uint32_t* idx, const glm::vec4* rest, std::uint32_t count,
                        const glm::vec4& anchor, glm::vec4* out) {
    kernels::ClusterMomentsScalar(pos, idx, rest, count, anchor, out);
}

void AddClusterGoalsWide(glm::vec4* goal, const std::uint32_t* idx, const glm::vec4* rest, std::uint32_t count,
                         const glm::vec4& centre, const glm::vec4& r0, const glm::vec4& r1, const glm::vec4& r2) {
    kernels::AddClusterGoalsScalar(goal, idx, rest, count, centre, r0, r1, r2);
}

void ExtractRotations4Wide(const float m[9][4], float q[4][4], int rounds) {
    kernels::ExtractRotations4Scalar(m, q, rounds);
}

void ClusterGoalFrames4Wide(const float m[9][4], const float invRest[9][4], const float q[4][4], float beta,
                            float out[9][4]) {
    kernels::ClusterGoalFrames4Scalar(m, invRest, q, beta, out);
}
#else
namespace hn = hwy::HWY_NAMESPACE;

using Vec4 = hn::Vec<hn::FixedTag<float, 4>>;

// Four unit quaternions' rotations as glm::mat3_cast builds them, with its arithmetic in its
// order: r[c * 3 + i] is component i of column c.
void RotationOf(Vec4 qw, Vec4 qx, Vec4 qy, Vec4 qz, Vec4 r[9]) {
    const hn::FixedTag<float, 4> d;
    const Vec4 qxx = hn::Mul(qx, qx), qyy = hn::Mul(qy, qy), qzz = hn::Mul(qz, qz);
    const Vec4 qxz = hn::Mul(qx, qz), qxy = hn::Mul(qx, qy), qyz = hn::Mul(qy, qz);
    const Vec4 qwx = hn::Mul(qw, qx), qwy = hn::Mul(qw, qy), qwz = hn::Mul(qw, qz);
    const Vec4 one = hn::Set(d, 1.0f), two = hn::Set(d, 2.0f);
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

void ClusterMomentsWide(const glm::vec4* pos, const std::uint32_t* idx, const glm::vec4* rest, std::uint32_t count,
                        const glm::vec4& anchor, glm::vec4* out) {
    const hn::FixedTag<float, 4> d;
    const auto a = hn::LoadU(d, &anchor.x);
    auto sum = hn::Zero(d), m0 = hn::Zero(d), m1 = hn::Zero(d), m2 = hn::Zero(d);
    for (std::uint32_t e = 0; e < count; ++e) {
        const glm::vec4& q = rest[e];
        const auto x = hn::Mul(hn::Sub(hn::LoadU(d, &pos[idx[e]].x), a), hn::Set(d, q.w));
        sum = hn::Add(sum, x);
        m0 = hn::Add(m0, hn::Mul(x, hn::Set(d, q.x)));
        m1 = hn::Add(m1, hn::Mul(x, hn::Set(d, q.y)));
        m2 = hn::Add(m2, hn::Mul(x, hn::Set(d, q.z)));
    }
    hn::StoreU(sum, d, &out[0].x);
    hn::StoreU(m0, d, &out[1].x);
    hn::StoreU(m1, d, &out[2].x);
    hn::StoreU(m2, d, &out[3].x);
}

void AddClusterGoalsWide(glm::vec4* goal, const std::uint32_t* idx, const glm::vec4* rest, std::uint32_t count,
                         const glm::vec4& centre, const glm::vec4& r0, const glm::vec4& r1, const glm::vec4& r2) {
    const hn::FixedTag<float, 4> d;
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

void ExtractRotations4Wide(const float m[9][4], float q[4][4], int rounds) {
    const hn::FixedTag<float, 4> d;
    using V = hn::Vec<decltype(d)>;
    using M = hn::Mask<decltype(d)>;
    auto k = [&](float v) { return hn::Set(d, v); };
    V a[9];
    for (int i = 0; i < 9; ++i) a[i] = hn::LoadU(d, m[i]);
    V qw = hn::LoadU(d, q[0]), qx = hn::LoadU(d, q[1]), qy = hn::LoadU(d, q[2]), qz = hn::LoadU(d, q[3]);
    auto length3 = [&](V x, V y, V z) {
        return hn::Sqrt(hn::Add(hn::Add(hn::Mul(x, x), hn::Mul(y, y)), hn::Mul(z, z)));
    };
    const V norm = hn::Add(hn::Add(length3(a[0], a[1], a[2]), length3(a[3], a[4], a[5])), length3(a[6], a[7], a[8]));
    M active = hn::And(hn::Gt(norm, k(1e-30f)), hn::Lt(norm, k(1e30f)));
    const V invNorm = hn::Div(k(1.0f), norm);
    V s[9];
    for (int i = 0; i < 9; ++i) s[i] = hn::Mul(a[i], invNorm);
    // Lanes that need a large turn (trigonometry) finish on the scalar form from that round.
    int handOff[4] = {-1, -1, -1, -1};
    for (int round = 0; round < rounds && !hn::AllFalse(d, active); ++round) {
        V r[9];
        RotationOf(qw, qx, qy, qz, r);
        // torque = cross(r0, s0) + cross(r1, s1) + cross(r2, s2)
        V t[3] = {hn::Zero(d), hn::Zero(d), hn::Zero(d)};
        V trace = hn::Zero(d);
        for (int c = 0; c < 3; ++c) {
            const V* rc = r + 3 * c;
            const V* sc = s + 3 * c;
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
        const V hxx = hn::Sub(trace, bxx), hyy = hn::Sub(trace, byy), hzz = hn::Sub(trace, bzz);
        const V cxx = hn::Sub(hn::Mul(hyy, hzz), hn::Mul(byz, byz));
        const V cyy = hn::Sub(hn::Mul(hxx, hzz), hn::Mul(bxz, bxz));
        const V czz = hn::Sub(hn::Mul(hxx, hyy), hn::Mul(bxy, bxy));
        const V cxy = hn::Add(hn::Mul(bxy, hzz), hn::Mul(bxz, byz));
        const V cxz = hn::Add(hn::Mul(bxy, byz), hn::Mul(bxz, hyy));
        const V cyz = hn::Add(hn::Mul(hxx, byz), hn::Mul(bxy, bxz));
        const V det = hn::Sub(hn::Sub(hn::Mul(hxx, cxx), hn::Mul(bxy, cxy)), hn::Mul(bxz, cxz));
        const V limit = hn::Mul(hn::Mul(hn::Mul(k(1e-3f), trace), trace), trace);
        const M newton = hn::And(hn::And(hn::Gt(hxx, k(0.0f)), hn::Gt(czz, k(0.0f))), hn::Gt(det, limit));
        const V inv = hn::Div(k(1.0f), det);
        const V nx = hn::Mul(hn::Add(hn::Add(hn::Mul(cxx, t[0]), hn::Mul(cxy, t[1])), hn::Mul(cxz, t[2])), inv);
        const V ny = hn::Mul(hn::Add(hn::Add(hn::Mul(cxy, t[0]), hn::Mul(cyy, t[1])), hn::Mul(cyz, t[2])), inv);
        const V nz = hn::Mul(hn::Add(hn::Add(hn::Mul(cxz, t[0]), hn::Mul(cyz, t[1])), hn::Mul(czz, t[2])), inv);
        const V step = hn::Div(k(1.0f), hn::Add(hn::Abs(trace), k(1e-9f)));
        const V ox = hn::IfThenElse(newton, nx, hn::Mul(t[0], step));
        const V oy = hn::IfThenElse(newton, ny, hn::Mul(t[1], step));
        const V oz = hn::IfThenElse(newton, nz, hn::Mul(t[2], step));
        const V w2 = hn::Add(hn::Add(hn::Mul(ox, ox), hn::Mul(oy, oy)), hn::Mul(oz, oz));
        active = hn::AndNot(hn::Not(hn::Gt(w2, k(1e-10f))), active);  // within 1e-5 rad: done
        const M small = hn::And(active, hn::Lt(w2, k(0.09f)));
        const M large = hn::AndNot(small, active);
        if (!hn::AllFalse(d, large)) {
            alignas(16) float flags[4];
            hn::Store(hn::IfThenElseZero(large, k(1.0f)), d, flags);
            for (int lane = 0; lane < 4; ++lane)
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
        qw = hn::IfThenElse(small, uw, qw);
        qx = hn::IfThenElse(small, ux, qx);
        qy = hn::IfThenElse(small, uy, qy);
        qz = hn::IfThenElse(small, uz, qz);
        // A Newton step under 1e-3 rad leaves an error of the order of its square: done.
        active = hn::AndNot(hn::And(newton, hn::Lt(w2, k(1e-6f))), small);
    }
    hn::StoreU(qw, d, q[0]);
    hn::StoreU(qx, d, q[1]);
    hn::StoreU(qy, d, q[2]);
    hn::StoreU(qz, d, q[3]);
    for (int lane = 0; lane < 4; ++lane) {
        if (handOff[lane] < 0) continue;
        glm::mat3 ma;
        for (int i = 0; i < 9; ++i) ma[i / 3][i % 3] = m[i][lane];
        glm::quat ql(q[0][lane], q[1][lane], q[2][lane], q[3][lane]);
        ExtractRotation(ma, ql, rounds - handOff[lane]);
        q[0][lane] = ql.w;
        q[1][lane] = ql.x;
        q[2][lane] = ql.y;
        q[3][lane] = ql.z;
    }
}

void ClusterGoalFrames4Wide(const float m[9][4], const float invRest[9][4], const float q[4][4], float beta,
                            float out[9][4]) {
    const hn::FixedTag<float, 4> d;
    using V = hn::Vec<decltype(d)>;
    auto k = [&](float v) { return hn::Set(d, v); };
    // The rotation as glm::mat3_cast builds it; r[c * 3 + i] is component i of column c.
    const V qw = hn::LoadU(d, q[0]), qx = hn::LoadU(d, q[1]), qy = hn::LoadU(d, q[2]), qz = hn::LoadU(d, q[3]);
    V r[9];
    RotationOf(qw, qx, qy, qz, r);
    auto done = [&]() {
        for (int i = 0; i < 9; ++i) hn::StoreU(r[i], d, out[i]);
    };
    if (!(beta > 0.0f)) return done();
    // linear = moment * invRest, summed as glm's mat3 product does.
    V mo[9], ir[9], lin[9];
    for (int i = 0; i < 9; ++i) {
        mo[i] = hn::LoadU(d, m[i]);
        ir[i] = hn::LoadU(d, invRest[i]);
    }
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 3; ++i)
            lin[j * 3 + i] = hn::Add(hn::Add(hn::Mul(mo[i], ir[j * 3]), hn::Mul(mo[3 + i], ir[j * 3 + 1])),
                                     hn::Mul(mo[6 + i], ir[j * 3 + 2]));
    // glm::determinant, term by term.
    const V det = hn::Add(hn::Sub(hn::Mul(lin[0], hn::Sub(hn::Mul(lin[4], lin[8]), hn::Mul(lin[7], lin[5]))),
                                  hn::Mul(lin[3], hn::Sub(hn::Mul(lin[1], lin[8]), hn::Mul(lin[7], lin[2])))),
                          hn::Mul(lin[6], hn::Sub(hn::Mul(lin[1], lin[5]), hn::Mul(lin[4], lin[2]))));
    const auto trusted = hn::And(hn::Gt(det, k(0.25f)), hn::Lt(det, k(4.0f)));
    if (hn::AllFalse(d, trusted)) return done();
    // The cube root and the logarithm are the C library's, lane by lane, as in the scalar form.
    alignas(16) float dets[4], invCbrt[4], absLog[4];
    hn::Store(det, d, dets);
    for (int lane = 0; lane < 4; ++lane) {
        const bool ok = dets[lane] > 0.25f && dets[lane] < 4.0f;
        invCbrt[lane] = ok ? 1.0f / std::cbrt(dets[lane]) : 0.0f;
        absLog[lane] = ok ? std::fabs(std::log(dets[lane])) : 0.0f;
    }
    const V inv = hn::Load(d, invCbrt);
    V shear[9];
    for (int i = 0; i < 9; ++i) shear[i] = hn::Sub(hn::Mul(lin[i], inv), r[i]);
    auto dot3 = [&](int c) {
        return hn::Add(hn::Add(hn::Mul(shear[c * 3], shear[c * 3]), hn::Mul(shear[c * 3 + 1], shear[c * 3 + 1])),
                       hn::Mul(shear[c * 3 + 2], shear[c * 3 + 2]));
    };
    const V size = hn::Sqrt(hn::Add(hn::Add(dot3(0), dot3(1)), dot3(2)));
    const V trust = hn::Sub(k(1.0f), hn::Mul(hn::Load(d, absLog), k(solver::kInvLog4)));
    const V cap =
        hn::IfThenElse(hn::Gt(size, k(solver::kMaxDeformation)), hn::Div(k(solver::kMaxDeformation), size), k(1.0f));
    const V keep = hn::Mul(hn::Mul(k(beta), trust), cap);
    for (int i = 0; i < 9; ++i) r[i] = hn::IfThenElse(trusted, hn::Add(r[i], hn::Mul(shear[i], keep)), r[i]);
    done();
}
#endif  // HWY_TARGET == HWY_SCALAR

}  // namespace jw::softbody::HWY_NAMESPACE
HWY_AFTER_NAMESPACE();

#if HWY_ONCE
namespace jw::softbody {

HWY_EXPORT(ClusterMomentsWide);
HWY_EXPORT(AddClusterGoalsWide);
HWY_EXPORT(ExtractRotations4Wide);
HWY_EXPORT(ClusterGoalFrames4Wide);

void ClusterGoalFrames4(const float m[9][4], const float invRest[9][4], const float q[4][4], float beta,
                        float out[9][4]) {
    HWY_DYNAMIC_DISPATCH(ClusterGoalFrames4Wide)(m, invRest, q, beta, out);
}

void ExtractRotations4(const float m[9][4], float q[4][4], int rounds) {
    HWY_DYNAMIC_DISPATCH(ExtractRotations4Wide)(m, q, rounds);
}

void ClusterMoments(const glm::vec4* pos, const std::uint32_t* idx, const glm::vec4* rest, std::uint32_t count,
                    const glm::vec4& anchor, glm::vec4 out[4]) {
    HWY_DYNAMIC_DISPATCH(ClusterMomentsWide)(pos, idx, rest, count, anchor, out);
}

void AddClusterGoals(glm::vec4* goal, const std::uint32_t* idx, const glm::vec4* rest, std::uint32_t count,
                     const glm::vec4& centre, const glm::vec4& r0, const glm::vec4& r1, const glm::vec4& r2) {
    HWY_DYNAMIC_DISPATCH(AddClusterGoalsWide)(goal, idx, rest, count, centre, r0, r1, r2);
}

namespace kernels {

void ClusterMomentsScalar(const glm::vec4* pos, const std::uint32_t* idx, const glm::vec4* rest, std::uint32_t count,
                          const glm::vec4& anchor, glm::vec4 out[4]) {
    glm::vec4 sum(0.0f), m0(0.0f), m1(0.0f), m2(0.0f);
    for (std::uint32_t e = 0; e < count; ++e) {
        const glm::vec4 x = (pos[idx[e]] - anchor) * rest[e].w;
        sum += x;
        m0 += x * rest[e].x;
        m1 += x * rest[e].y;
        m2 += x * rest[e].z;
    }
    out[0] = sum;
    out[1] = m0;
    out[2] = m1;
    out[3] = m2;
}

void AddClusterGoalsScalar(glm::vec4* goal, const std::uint32_t* idx, const glm::vec4* rest, std::uint32_t count,
                           const glm::vec4& centre, const glm::vec4& r0, const glm::vec4& r1, const glm::vec4& r2) {
    for (std::uint32_t e = 0; e < count; ++e) {
        const glm::vec4& q = rest[e];
        goal[idx[e]] += centre + ((r0 * q.x + r1 * q.y) + r2 * q.z);
    }
}

void ExtractRotations4Scalar(const float m[9][4], float q[4][4], int rounds) {
    for (int lane = 0; lane < 4; ++lane) {
        glm::mat3 a;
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
    glm::mat3 r = glm::mat3_cast(q);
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
        const float keep = beta * trust * (size > solver::kMaxDeformation ? solver::kMaxDeformation / size : 1.0f);
        r += shear * keep;
    }
    return r;
}

void ClusterGoalFrames4Scalar(const float m[9][4], const float invRest[9][4], const float q[4][4], float beta,
                              float out[9][4]) {
    for (int lane = 0; lane < 4; ++lane) {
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
