// Every buffer the renderer refills each frame (skinned letters, effects, lines, text, the 2D
// pass) keeps the process flat over a long offscreen run: a software driver that keeps each
// frame's old buffer storage, or a path that makes a new buffer per frame, shows here as growth.

#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "DemoScene.h"
#include "OffscreenGl.h"
#include "engine/render/Graphics.h"

namespace jw::render::testing {
namespace {

// Resident size of this process now, in kB (0 where /proc is missing).
long ResidentKb() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmRSS:", 0) == 0) return std::stol(line.substr(6));
    }
    return 0;
}

TEST(BufferMemory, LongOffscreenRunStaysFlat) {
    constexpr int kWidth = 270, kHeight = 480;
    OffscreenGl gl(kWidth, kHeight);
    if (!gl.ok()) GTEST_SKIP() << "no GL here: " << gl.error();
    Graphics renderer;
    ASSERT_TRUE(renderer.InitOnCurrentContext());
    DemoScene scene(6);
    const float dt = 1.0f / 60.0f;
    int frame = 0;
    auto run = [&](int frames) {
        for (int end = frame + frames; frame < end; ++frame) {
            scene.Update(static_cast<float>(frame) * dt, dt);
            renderer.BeginFrame(kWidth, kHeight);
            scene.Draw(renderer);
            renderer.EndFrame();
            // Every other frame is not presented, as a run that only renders the last frame for a
            // screenshot does: nothing may pile up between presents either.
            if (frame % 2 == 0) gl.Swap();
        }
    };
    run(200);  // warm-up: first uploads, shader compiles, the driver's own pools
    const long before = ResidentKb();
    if (before == 0) GTEST_SKIP() << "no /proc/self/status";
    run(1200);
    const long after = ResidentKb();
    // The driver's pools and the allocator move the resident size by some 10 MB either way; a
    // frame's worth of buffers kept each frame (tens of kB and up) adds far more than 40 MB.
    EXPECT_LT(after - before, 40 * 1024) << "resident size went from " << before << " kB to " << after << " kB";
    renderer.Shutdown();
}

}  // namespace
}  // namespace jw::render::testing
