// Builds the letter library a few times and prints the build time of all characters, with the
// particle and mesh figures of each letter so that a change of spacing, mesh density or font
// shows at a glance. Usage: bench_glyphs [font.ttf]

#include <algorithm>
#include <cstdio>
#include <exception>

#include "engine/glyphs/GlyphLibrary.h"

int main(int argc, char** argv) {
    jw::glyphs::GlyphSettings settings;
    if (argc > 1) settings.fontPath = argv[1];
    constexpr int kRuns = 5;
    double best = 1e30, total = 0.0;
    try {
        for (int run = 0; run < kRuns; ++run) {
            const jw::glyphs::GlyphLibrary library(settings);
            best = std::min(best, library.buildMilliseconds());
            total += library.buildMilliseconds();
            if (run + 1 < kRuns) continue;

            std::size_t pMin = ~std::size_t(0), pMax = 0, vMin = ~std::size_t(0), vMax = 0, tris = 0;
            for (char c : jw::glyphs::GlyphLibrary::Characters()) {
                if (!library.Has(c)) continue;
                const auto bp = library.Blueprint(c);
                const std::size_t n = bp->restPositions.size(), v = bp->mesh->positions.size();
                const std::size_t t = bp->mesh->indices.size() / 3;
                std::printf("glyph char=%c particles=%zu clusters=%zu verts=%zu tris=%zu\n", c, n, bp->clusters.size(),
                            v, t);
                pMin = std::min(pMin, n);
                pMax = std::max(pMax, n);
                vMin = std::min(vMin, v);
                vMax = std::max(vMax, v);
                tris += t;
            }
            std::printf(
                "glyphs count=%zu runs=%d ms=%.1f ms_mean=%.1f particles_min=%zu particles_max=%zu verts_min=%zu "
                "verts_max=%zu tris_total=%zu\n",
                library.Count(), kRuns, best, total / kRuns, pMin, pMax, vMin, vMax, tris);
        }
    } catch (const std::exception& e) {
        std::printf("glyphs error=\"%s\"\n", e.what());
        return 1;
    }
    return 0;
}
