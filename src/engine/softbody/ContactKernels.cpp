// Compiled once per instruction set Highway targets on this platform (one for a static build such
// as the web's), picked at run time by what the processor has.
#include "engine/softbody/ContactKernels.h"

#undef HWY_TARGET_INCLUDE
#define HWY_TARGET_INCLUDE "engine/softbody/ContactKernels.cpp"
#include <hwy/foreach_target.h>  // IWYU pragma: keep
#include <hwy/highway.h>

HWY_BEFORE_NAMESPACE();
namespace jw::softbody::HWY_NAMESPACE {

#if HWY_TARGET == HWY_SCALAR
// One lane only: the scalar form.
std::size_t NearPairsWide(const ParticlePair* pairs, const float* reach, const glm::vec4* pos, std::size_t begin,
                          std::size_t end, float margin, std::uint32_t* near) {
    return kernels::NearPairsScalar(pairs, reach, pos, begin, end, margin, near);
}
#else
namespace hn = hwy::HWY_NAMESPACE;

// A vector of pairs at a time: both particles' coordinates gathered, the squared distance and
// the reach as the scalar form adds them, and the kept indices packed into near.
std::size_t NearPairsWide(const ParticlePair* pairs, const float* reach, const glm::vec4* pos, std::size_t begin,
                          std::size_t end, float margin, std::uint32_t* near) {
    const hn::ScalableTag<float> d;
    const hn::RebindToSigned<decltype(d)> di;
    const hn::RebindToUnsigned<decltype(d)> du;
    const std::size_t lanes = hn::Lanes(d);
    const float* const x = &pos[0].x;
    const std::uint32_t* const ends = &pairs[0].a;
    const auto vMargin = hn::Set(d, margin), vScale = hn::Set(d, 1.001f), vPad = hn::Set(d, 1e-6f);
    const auto iota = hn::Iota(du, 0);
    std::size_t n = 0, k = begin;
    for (; k + lanes <= end; k += lanes) {
        hn::Vec<decltype(du)> a, b;
        hn::LoadInterleaved2(du, ends + 2 * k, a, b);
        const auto ia = hn::ShiftLeft<2>(hn::BitCast(di, a)), ib = hn::ShiftLeft<2>(hn::BitCast(di, b));
        const auto dx = hn::Sub(hn::GatherIndex(d, x, ia), hn::GatherIndex(d, x, ib));
        const auto dy = hn::Sub(hn::GatherIndex(d, x + 1, ia), hn::GatherIndex(d, x + 1, ib));
        const auto dz = hn::Sub(hn::GatherIndex(d, x + 2, ia), hn::GatherIndex(d, x + 2, ib));
        const auto d2 = hn::Add(hn::Add(hn::Mul(dx, dx), hn::Mul(dy, dy)), hn::Mul(dz, dz));
        const auto r = hn::Add(hn::Mul(hn::Add(hn::LoadU(d, reach + k), vMargin), vScale), vPad);
        const auto kept = hn::Not(hn::Ge(d2, hn::Mul(r, r)));
        const auto index = hn::Add(iota, hn::Set(du, static_cast<std::uint32_t>(k)));
        n += hn::CompressStore(index, hn::RebindMask(du, kept), du, near + n);
    }
    return n + kernels::NearPairsScalar(pairs, reach, pos, k, end, margin, near + n);
}
#endif  // HWY_TARGET == HWY_SCALAR

}  // namespace jw::softbody::HWY_NAMESPACE
HWY_AFTER_NAMESPACE();

#if HWY_ONCE
namespace jw::softbody {

HWY_EXPORT(NearPairsWide);

std::size_t NearPairs(const ParticlePair* pairs, const float* reach, const glm::vec4* pos, std::size_t begin,
                      std::size_t end, float margin, std::uint32_t* near) {
    return HWY_DYNAMIC_DISPATCH(NearPairsWide)(pairs, reach, pos, begin, end, margin, near);
}

namespace kernels {

std::size_t NearPairsScalar(const ParticlePair* pairs, const float* reach, const glm::vec4* pos, std::size_t begin,
                            std::size_t end, float margin, std::uint32_t* near) {
    std::size_t n = 0;
    for (std::size_t k = begin; k < end; ++k) {
        const glm::vec4 a = pos[pairs[k].a], b = pos[pairs[k].b];
        const float dx = a.x - b.x, dy = a.y - b.y, dz = a.z - b.z;
        const float r = (reach[k] + margin) * 1.001f + 1e-6f;
        if (!(dx * dx + dy * dy + dz * dz >= r * r)) near[n++] = static_cast<std::uint32_t>(k);
    }
    return n;
}

}  // namespace kernels
}  // namespace jw::softbody
#endif  // HWY_ONCE
