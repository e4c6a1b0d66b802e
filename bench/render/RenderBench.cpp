// Frames per second of the arena scene (skinned letters re-uploaded every frame, shadows,
// effects, labels, UI) at the game's default window size, on whatever GL the machine has.
// Prints key=value lines; `--screenshot FILE` also writes the last frame.

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "DemoScene.h"
#include "OffscreenGl.h"
#include "engine/render/Renderer.h"

int main(int argc, char** argv) {
    int letters = 40;
    int frames = 120;
    int width = 540, height = 960;
    std::string screenshot;
    for (int i = 1; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--letters") && i + 1 < argc) letters = std::atoi(argv[++i]);
        else if (!std::strcmp(argv[i], "--frames") && i + 1 < argc) frames = std::atoi(argv[++i]);
        else if (!std::strcmp(argv[i], "--screenshot") && i + 1 < argc) screenshot = argv[++i];
    }
    jw::render::testing::OffscreenGl gl(width, height);
    if (!gl.ok()) {
        std::printf("render error=\"no GL context: %s\"\n", gl.error().c_str());
        return 1;
    }
    jw::render::Renderer renderer;
    if (!renderer.InitOnCurrentContext()) {
        std::printf("render error=\"renderer did not start\"\n");
        return 1;
    }
    jw::render::testing::DemoScene scene(letters);
    if (std::getenv("XNOSHADOW")) scene.light.shadows = false;
    const float dt = 1.0f / 60.0f;
    auto frame = [&](int i) {
        scene.Update(static_cast<float>(i) * dt, dt);
        renderer.BeginFrame(width, height);
        scene.Draw(renderer);
        renderer.EndFrame();
        gl.Swap();
    };
    for (int i = 0; i < 10; ++i) frame(i);  // warm-up: first uploads, shader compiles in the driver
    const auto start = std::chrono::steady_clock::now();
    for (int i = 10; i < 10 + frames; ++i) frame(i);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("render letters=%d fps=%.1f\n", letters, static_cast<double>(frames) / seconds);
    std::printf("render frame_ms=%.2f width=%d height=%d device=\"%s\"\n", seconds * 1000.0 / frames, width, height,
                renderer.deviceDescription().c_str());
    if (!screenshot.empty()) {
        scene.Update(static_cast<float>(frames + 10) * dt, dt);
        renderer.BeginFrame(width, height);
        scene.Draw(renderer);
        renderer.EndFrame();
        std::string error;
        if (!renderer.SaveScreenshot(screenshot, &error)) std::printf("render screenshot_error=\"%s\"\n", error.c_str());
    }
    renderer.Shutdown();
    return 0;
}
