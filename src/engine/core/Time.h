#pragma once
// The game clock. Scaled time drives game logic, tweens and physics; time scale 0 holds them all.
// Unscaled time keeps running during a pause (sound, the UI's own animations).

#include <cstdint>

namespace jw {

class Time {
public:
    static float deltaTime();  // scaled; inside FixedUpdate it is fixedDeltaTime
    static float unscaledDeltaTime();
    static float fixedDeltaTime();  // 0.02 s by default
    static float timeScale();
    static void SetTimeScale(float scale);
    static float time();  // scaled seconds since start
    static float unscaledTime();
    static std::uint64_t frameCount();
    static bool inFixedTimeStep();

    struct State {
        float deltaTime = 0.0f;
        float unscaledDeltaTime = 0.0f;
        float fixedDeltaTime = 0.02f;
        float timeScale = 1.0f;
        double time = 0.0;
        double unscaledTime = 0.0;
        double fixedAccumulator = 0.0;
        std::uint64_t frameCount = 0;
        bool inFixedStep = false;
        int maxFixedStepsPerFrame = 8;
    };
};

}  // namespace jw
