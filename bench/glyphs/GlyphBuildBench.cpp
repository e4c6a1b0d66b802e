// Builds the letter library a few times and prints the build time of all characters, with the
// particle figures of each letter so a change of spacing or font shows at a glance.

#include <algorithm>
#include <cstdio>
#include <string>

#include "engine/glyphs/GlyphLibrary.h"

int main(int argc, char** argv) {
    jw::glyphs::GlyphSettings settings;
    if (argc > 1) settings.fontPath = argv[1];
    constexpr int kRuns = 5;
    double best = 1e30, total = 0.0;
    std::string summary;
    try {
        for (int run = 0; run < kRuns; ++run) {
            const jw::glyphs::GlyphLibrary library(settings);
            best = std::min(best, library.buildMilliseconds());
            total += library.buildMilliseconds();
            if (run == kRuns - 1) {
                for (char c : jw::glyphs::GlyphLibrary::Characters()) {
                    if (!library.Has(c)) continue;
                    const auto bp = library.Blueprint(c);
                    std::printf("glyph char=%c particles=%zu clusters=%zu verts=%zu tris=%zu\n", c,
                                bp->restPositions.size(), bp->clusters.size(), bp->mesh->positions.size(),
                                bp->mesh->indices.size() / 3);
                }
                summary = library.Summary();
            }
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "bench_glyphs: %s\n", e.what());
        return 1;
    }
    std::printf("%s\n", summary.c_str());
    std::printf("glyphs count=36 runs=%d ms=%.1f ms_mean=%.1f\n", kRuns, best, total / kRuns);
    return 0;
}
