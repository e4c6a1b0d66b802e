// Compiled once per instruction set Highway targets on this platform (one for a static build such
// as the web's), picked at run time by what the processor has.
#include "engine/softbody/ContactKernels.h"

#include "engine/softbody/SolverMath.h"

#undef HWY_TARGET_INCLUDE
// Highway's foreach_target.h includes this path again for each further target, so it must keep
// naming this very file.
#define HWY_TARGET_INCLUDE "engine/softbody/ContactKernels.cpp"
#include <hwy/foreach_target.h>  // IWYU pragma: keep
#include <hwy/highway.h>

// Code up to HWY_AFTER_NAMESPACE is compiled for the current target, and the per-target namespace
// keeps the copies from clashing.
HWY_BEFORE_NAMESPACE();
namespace jw::softbody::HWY_NAMESPACE {

#if HWY_TARGET == HWY_SCALAR
// One lane only: the scalar form.
std::size_t NearPairsWide(const ParticlePair* pairs, const float* reach, const glm::vec4* pos, std::size_t begin,
                          std::size_t end, float margin, std::uint32_t* near) {
    return kernels::NearPairsScalar(pairs, reach, pos, begin, end, margin, near);
}

std::size_t ParticlesSweptIntoBoxWide(const std::uint32_t* ids, std::size_t count, const glm::vec4* prev,
                                      const glm::vec4* pos, glm::vec3 lo, glm::vec3 hi, std::uint32_t* out) {
    return kernels::ParticlesSweptIntoBoxScalar(ids, count, prev, pos, lo, hi, out);
}

std::size_t ParticlesNearBoxWide(const glm::vec4* pos, std::uint32_t first, std::uint32_t count, float room,
                                 glm::vec3 lo, glm::vec3 hi, std::uint32_t* out) {
    return kernels::ParticlesNearBoxScalar(pos, first, count, room, lo, hi, out);
}
#else
namespace hn = hwy::HWY_NAMESPACE;

// A vector of pairs at a time: both particles' coordinates gathered, the squared distance and
// the reach as the scalar form adds them, and the kept indices packed into near.
std::size_t NearPairsWide(const ParticlePair* pairs, const float* reach, const glm::vec4* pos, std::size_t begin,
                          std::size_t end, float margin, std::uint32_t* near) {
    // Three views of one lane count: floats for coordinates, signed integers because gathers take
    // signed indices, and unsigned ones for the particle and pair numbers.
    const hn::ScalableTag<float> d;
    const hn::RebindToSigned<decltype(d)> di;
    const hn::RebindToUnsigned<decltype(d)> du;
    const std::size_t lanes = hn::Lanes(d);
    // The positions are read as one flat float array, which relies on glm::vec4 being four packed
    // floats.
    const float* const x = &pos[0].x;
    // The pairs are read as a, b, a, b, so ParticlePair must stay exactly two 32-bit numbers with
    // a first.
    const std::uint32_t* const ends = &pairs[0].a;
    const auto vMargin = hn::Set(d, margin), vScale = hn::Set(d, 1.001f), vPad = hn::Set(d, 1e-6f);
    const auto iota = hn::Iota(du, 0);
    std::size_t n = 0, k = begin;
    for (; k + lanes <= end; k += lanes) {
        hn::Vec<decltype(du)> a, b;
        hn::LoadInterleaved2(du, ends + 2 * k, a, b);
        // Four floats per particle: the x of particle 5 is float 20. The index is signed 32-bit
        // after the shift, so particle numbers must stay below 2^29.
        const auto ia = hn::ShiftLeft<2>(hn::BitCast(di, a)), ib = hn::ShiftLeft<2>(hn::BitCast(di, b));
        const auto dx = hn::Sub(hn::GatherIndex(d, x, ia), hn::GatherIndex(d, x, ib));
        const auto dy = hn::Sub(hn::GatherIndex(d, x + 1, ia), hn::GatherIndex(d, x + 1, ib));
        const auto dz = hn::Sub(hn::GatherIndex(d, x + 2, ia), hn::GatherIndex(d, x + 2, ib));
        // Kept as separate multiplies and adds in the scalar order; a fused multiply-add would
        // round differently and could change which pairs are kept.
        const auto d2 = hn::Add(hn::Add(hn::Mul(dx, dx), hn::Mul(dy, dy)), hn::Mul(dz, dz));
        const auto r = hn::Add(hn::Mul(hn::Add(hn::LoadU(d, reach + k), vMargin), vScale), vPad);
        // Written as not (>=) instead of <, so that a pair with a NaN distance is kept, as in the
        // scalar form.
        const auto kept = hn::Not(hn::Ge(d2, hn::Mul(r, r)));
        const auto index = hn::Add(iota, hn::Set(du, static_cast<std::uint32_t>(k)));
        // CompressStore may overwrite the entries past the kept ones, up to a full vector. As n
        // never exceeds k - begin, room for end - begin entries in near is enough.
        n += hn::CompressStore(index, hn::RebindMask(du, kept), du, near + n);
    }
    // The scalar form finishes the pairs that do not fill a vector. It writes k itself, so the
    // list goes on in ascending order with the same numbering.
    return n + kernels::NearPairsScalar(pairs, reach, pos, k, end, margin, near + n);
}

// glm::min and glm::max of one coordinate: y where y < x (y > x), else x.
template <class V> HWY_INLINE V GlmMin(V x, V y) { return hn::IfThenElse(hn::Lt(y, x), y, x); }
// Spelled out as comparisons because the built-in vector minimum and maximum can treat NaN and
// signed zeros differently from one instruction set to the next.
template <class V> HWY_INLINE V GlmMax(V x, V y) { return hn::IfThenElse(hn::Gt(y, x), y, x); }

// A vector of particles at a time: their coordinates before and after the substep gathered, and
// the six comparisons of the overlap test.
std::size_t ParticlesSweptIntoBoxWide(const std::uint32_t* ids, std::size_t count, const glm::vec4* prev,
                                      const glm::vec4* pos, glm::vec3 lo, glm::vec3 hi, std::uint32_t* out) {
    const hn::ScalableTag<float> d;
    const hn::RebindToSigned<decltype(d)> di;
    const hn::RebindToUnsigned<decltype(d)> du;
    const std::size_t lanes = hn::Lanes(d);
    const float* const p = &prev[0].x;
    const float* const x = &pos[0].x;
    const auto loX = hn::Set(d, lo.x), loY = hn::Set(d, lo.y), loZ = hn::Set(d, lo.z);
    const auto hiX = hn::Set(d, hi.x), hiY = hn::Set(d, hi.y), hiZ = hn::Set(d, hi.z);
    std::size_t n = 0, k = 0;
    for (; k + lanes <= count; k += lanes) {
        const auto id = hn::LoadU(du, ids + k);
        // Turns particle numbers into offsets of their x among the floats, four per particle; one
        // offset serves both position arrays.
        const auto at = hn::ShiftLeft<2>(hn::BitCast(di, id));
        const auto px = hn::GatherIndex(d, p, at), py = hn::GatherIndex(d, p + 1, at),
                   pz = hn::GatherIndex(d, p + 2, at);
        const auto xx = hn::GatherIndex(d, x, at), xy = hn::GatherIndex(d, x + 1, at),
                   xz = hn::GatherIndex(d, x + 2, at);
        // On each axis the span between the two positions must touch the box. Moving from -2 to 3
        // past a box from 0 to 1 passes (-2 <= 1 and 3 >= 0), though neither end is inside.
        auto in = hn::And(hn::Le(GlmMin(px, xx), hiX), hn::Ge(GlmMax(px, xx), loX));
        in = hn::And(in, hn::And(hn::Le(GlmMin(py, xy), hiY), hn::Ge(GlmMax(py, xy), loY)));
        in = hn::And(in, hn::And(hn::Le(GlmMin(pz, xz), hiZ), hn::Ge(GlmMax(pz, xz), loZ)));
        // Stores the particle's own number, not its place in ids, and keeps the order of ids. The
        // spare lanes written stay within count entries, since n is at most k.
        n += hn::CompressStore(id, hn::RebindMask(du, in), du, out + n);
    }
    // Both the list and its length move on by k, so the remaining ids are tested once and appended
    // after the n already found.
    return n + kernels::ParticlesSweptIntoBoxScalar(ids + k, count - k, prev, pos, lo, hi, out + n);
}

// A vector of consecutive particles at a time, their coordinates split out of the xyzw records.
std::size_t ParticlesNearBoxWide(const glm::vec4* pos, std::uint32_t first, std::uint32_t count, float room,
                                 glm::vec3 lo, glm::vec3 hi, std::uint32_t* out) {
    const hn::ScalableTag<float> d;
    const hn::RebindToUnsigned<decltype(d)> du;
    const std::uint32_t lanes = static_cast<std::uint32_t>(hn::Lanes(d));
    const auto r = hn::Set(d, room);
    const auto loX = hn::Set(d, lo.x), loY = hn::Set(d, lo.y), loZ = hn::Set(d, lo.z);
    const auto hiX = hn::Set(d, hi.x), hiY = hn::Set(d, hi.y), hiZ = hn::Set(d, hi.z);
    const auto iota = hn::Iota(du, 0);
    std::size_t n = 0;
    std::uint32_t k = 0;
    for (; k + lanes <= count; k += lanes) {
        hn::Vec<decltype(d)> x, y, z, w;
        // Consecutive particles need no gather. The w values are split out as well but take no
        // part in the test.
        hn::LoadInterleaved4(d, &pos[first + k].x, x, y, z, w);
        // The room is applied to the particle and not to the box, because x - r <= hi and x <= hi
        // + r can round differently and the scalar form uses the first. With room 0.5 and hi 1, x
        // = 1.4 passes as 0.9 <= 1.
        auto in = hn::And(hn::Le(hn::Sub(x, r), hiX), hn::Ge(hn::Add(x, r), loX));
        in = hn::And(in, hn::And(hn::Le(hn::Sub(y, r), hiY), hn::Ge(hn::Add(y, r), loY)));
        in = hn::And(in, hn::And(hn::Le(hn::Sub(z, r), hiZ), hn::Ge(hn::Add(z, r), loZ)));
        // Lane numbers plus the block's start give absolute particle numbers: first = 100 and k =
        // 8 yield 108, 109 and so on.
        const auto index = hn::Add(iota, hn::Set(du, first + k));
        n += hn::CompressStore(index, hn::RebindMask(du, in), du, out + n);
    }
    return n + kernels::ParticlesNearBoxScalar(pos, first + k, count - k, room, lo, hi, out + n);
}
#endif  // HWY_TARGET == HWY_SCALAR

}  // namespace jw::softbody::HWY_NAMESPACE
// Closes the region opened by HWY_BEFORE_NAMESPACE; the two must stay paired around the per-target
// code.
HWY_AFTER_NAMESPACE();

#if HWY_ONCE
namespace jw::softbody {

// Builds a table of the per-target copies for the dispatch calls below. It sits under HWY_ONCE
// because the file is compiled several times but the table and the public functions may be defined
// only once.
HWY_EXPORT(NearPairsWide);
HWY_EXPORT(ParticlesSweptIntoBoxWide);
HWY_EXPORT(ParticlesNearBoxWide);

std::size_t NearPairs(const ParticlePair* pairs, const float* reach, const glm::vec4* pos, std::size_t begin,
                      std::size_t end, float margin, std::uint32_t* near) {
    // Calls the table's entry for the running processor; the scalar target's entry leads straight
    // to the scalar form.
    return HWY_DYNAMIC_DISPATCH(NearPairsWide)(pairs, reach, pos, begin, end, margin, near);
}

std::size_t ParticlesSweptIntoBox(const std::uint32_t* ids, std::size_t count, const glm::vec4* prev,
                                  const glm::vec4* pos, glm::vec3 lo, glm::vec3 hi, std::uint32_t* out) {
    return HWY_DYNAMIC_DISPATCH(ParticlesSweptIntoBoxWide)(ids, count, prev, pos, lo, hi, out);
}

std::size_t ParticlesNearBox(const glm::vec4* pos, std::uint32_t first, std::uint32_t count, float room, glm::vec3 lo,
                             glm::vec3 hi, std::uint32_t* out) {
    return HWY_DYNAMIC_DISPATCH(ParticlesNearBoxWide)(pos, first, count, room, lo, hi, out);
}

namespace kernels {

// Defines the result the wide form has to reproduce, and also handles its leftovers, so a change
// to the arithmetic here must be made there too.
std::size_t NearPairsScalar(const ParticlePair* pairs, const float* reach, const glm::vec4* pos, std::size_t begin,
                            std::size_t end, float margin, std::uint32_t* near) {
    std::size_t n = 0;
    for (std::size_t k = begin; k < end; ++k) {
        const glm::vec4 a = pos[pairs[k].a], b = pos[pairs[k].b];
        const float dx = a.x - b.x, dy = a.y - b.y, dz = a.z - b.z;
        // The reach is widened slightly so that rounding does not lose a pair at the limit: reach
        // 0.1 and margin 0.02 give 0.12 * 1.001 + 1e-6 = 0.120121.
        const float r = (reach[k] + margin) * 1.001f + 1e-6f;
        if (!(dx * dx + dy * dy + dz * dz >= r * r)) near[n++] = static_cast<std::uint32_t>(k);
    }
    return n;
}

std::size_t ParticlesSweptIntoBoxScalar(const std::uint32_t* ids, std::size_t count, const glm::vec4* prev,
                                        const glm::vec4* pos, glm::vec3 lo, glm::vec3 hi, std::uint32_t* out) {
    std::size_t n = 0;
    for (std::size_t k = 0; k < count; ++k) {
        const std::uint32_t i = ids[k];
        const glm::vec3 p = solver::V3(prev[i]), x = solver::V3(pos[i]);
        // Tests the box around the straight path from the old to the new position. A diagonal move
        // can therefore be kept although the path itself misses the box, so the result is a list
        // of candidates.
        if (solver::Overlap(glm::min(p, x), glm::max(p, x), lo, hi)) out[n++] = i;
    }
    return n;
}

std::size_t ParticlesNearBoxScalar(const glm::vec4* pos, std::uint32_t first, std::uint32_t count, float room,
                                   glm::vec3 lo, glm::vec3 hi, std::uint32_t* out) {
    std::size_t n = 0;
    // The bound is computed in 32 bits, so first + count must not wrap. A count of zero writes
    // nothing and returns 0.
    for (std::uint32_t i = first; i < first + count; ++i) {
        const glm::vec3 p = solver::V3(pos[i]);
        // The particle is treated as a cube of half size room, which near the box's corners keeps
        // a few more particles than a round one would.
        if (solver::Overlap(p - glm::vec3(room), p + glm::vec3(room), lo, hi)) out[n++] = i;
    }
    return n;
}

}  // namespace kernels
}  // namespace jw::softbody
#endif  // HWY_ONCE
