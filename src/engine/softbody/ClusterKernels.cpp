// Compiled once per instruction set Highway targets on this platform (one for a static build such
// as the web's), picked at run time by what the processor has.
#include "engine/softbody/ClusterKernels.h"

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
#else
namespace hn = hwy::HWY_NAMESPACE;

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
        const auto turned = hn::Add(hn::Add(hn::Mul(c0, hn::Set(d, q.x)), hn::Mul(c1, hn::Set(d, q.y))),
                                    hn::Mul(c2, hn::Set(d, q.z)));
        float* g = &goal[idx[e]].x;
        hn::StoreU(hn::Add(hn::LoadU(d, g), hn::Add(c, turned)), d, g);
    }
}
#endif  // HWY_TARGET == HWY_SCALAR

}  // namespace jw::softbody::HWY_NAMESPACE
HWY_AFTER_NAMESPACE();

#if HWY_ONCE
namespace jw::softbody {

HWY_EXPORT(ClusterMomentsWide);
HWY_EXPORT(AddClusterGoalsWide);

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

}  // namespace kernels
}  // namespace jw::softbody
#endif  // HWY_ONCE
