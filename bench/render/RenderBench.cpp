// Frames per second of the arena scene (skinned letters re-uploaded every frame, shadows,
// effects, labels, UI) at the game's default window size, on whatever GL the machine has.
// Prints key=value lines. Flags: --letters N, --frames N, --size W H, --screenshot FILE (the last
// frame), --shadow-map (the full shadow map instead of contact blobs), --blocks (stand-in blocks
// instead of the glyph library's letters). For the two-core figure run it as
//     LP_NUM_THREADS=2 taskset -c 0,1 bench_render

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include <sys/resource.h>

#include "DemoScene.h"
#include "OffscreenGl.h"
#include "engine/glyphs/GlyphLibrary.h"
#include "engine/render/Graphics.h"

int main(int argc, char** argv) {
    int letters = 40;
    int frames = 120;
    int width = 540, height = 960;
    std::string screenshot;
    bool shadowMap = false;  // the full shadow map instead of contact blobs, for comparison
    bool blocks = false;
    for (int i = 1; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--letters") && i + 1 < argc) letters = std::atoi(argv[++i]);
        else if (!std::strcmp(argv[i], "--frames") && i + 1 < argc) frames = std::atoi(argv[++i]);
        else if (!std::strcmp(argv[i], "--screenshot") && i + 1 < argc) screenshot = argv[++i];
        else if (!std::strcmp(argv[i], "--shadow-map")) shadowMap = true;
        else if (!std::strcmp(argv[i], "--blocks")) blocks = true;
        else if (!std::strcmp(argv[i], "--size") && i + 2 < argc) {
            width = std::atoi(argv[++i]);
            height = std::atoi(argv[++i]);
        }
    }
    jw::render::testing::OffscreenGl gl(width, height);
    if (!gl.ok()) {
        std::printf("render error=\"no GL context: %s\"\n", gl.error().c_str());
        return 1;
    }
    jw::render::Graphics renderer;
    if (!renderer.InitOnCurrentContext()) {
        std::printf("render error=\"renderer did not start\"\n");
        return 1;
    }
    // The game's own letter meshes, as the soft-body skinner would deform them.
    std::vector<std::shared_ptr<const jw::MeshData>> meshes;
    if (!blocks) {
        jw::glyphs::GlyphLibrary library;
        for (char c : jw::glyphs::GlyphLibrary::Characters()) {
            if (library.Has(c)) meshes.push_back(library.Mesh(c));
        }
    }
    std::size_t triangles = 0;
    for (int i = 0; i < letters && !meshes.empty(); ++i)
        triangles += meshes[static_cast<std::size_t>(i) % meshes.size()]->indices.size() / 3;
    jw::render::testing::DemoScene scene(letters, meshes);
    if (shadowMap) scene.light.shadowMode = jw::render::ShadowMode::ShadowMap;
    const float dt = 1.0f / 60.0f;
    auto frame = [&](int i) {
        scene.Update(static_cast<float>(i) * dt, dt);
        renderer.BeginFrame(width, height);
        scene.Draw(renderer);
        renderer.EndFrame();
        gl.Swap();
    };
    // CPU time of every thread, the rasteriser's included: on a shared machine it says more about
    // what two idle cores would manage than the wall clock does.
    auto cpuSeconds = [] {
        rusage u{};
        getrusage(RUSAGE_SELF, &u);
        return static_cast<double>(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
               static_cast<double>(u.ru_utime.tv_usec + u.ru_stime.tv_usec) * 1e-6;
    };
    for (int i = 0; i < 10; ++i) frame(i);  // warm-up: first uploads, shader compiles in the driver
    const double cpuStart = cpuSeconds();
    const auto start = std::chrono::steady_clock::now();
    for (int i = 10; i < 10 + frames; ++i) frame(i);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const double cpu = cpuSeconds() - cpuStart;
    std::printf("render letters=%d fps=%.1f shadows=%s\n", letters, static_cast<double>(frames) / seconds,
                shadowMap ? "map" : "blobs");
    std::printf("render letter_triangles=%zu cpu_ms_per_frame=%.2f\n", triangles, cpu * 1000.0 / frames);
    std::printf("render frame_ms=%.2f width=%d height=%d device=\"%s\"\n", seconds * 1000.0 / frames, width, height,
                renderer.deviceDescription().c_str());
    if (!screenshot.empty()) {
        scene.Update(static_cast<float>(frames + 10) * dt, dt);
        renderer.BeginFrame(width, height);
        scene.Draw(renderer);
        renderer.EndFrame();
        std::string error;
        if (!renderer.SaveScreenshot(screenshot, &error))
            std::printf("render screenshot_error=\"%s\"\n", error.c_str());
    }
    renderer.Shutdown();
    return 0;
}
