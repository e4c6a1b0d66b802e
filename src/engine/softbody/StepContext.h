#pragma once
// What the particle solver's stages share during one step: its length and substeps, the substep
// under way, the pairs the contact passes solve, and the stage clock. Made at the start of a step
// and passed down the stage list; nothing in it outlives the step.

#include <chrono>
#include <cstdint>

#include "engine/softbody/PairCache.h"
#include "engine/softbody/StageTimes.h"

namespace jw::softbody {

struct StepContext {
    float dt = 0.0f;  // the step
    int substeps = 1;
    float h = 0.0f;  // one substep
    // A particle that moves slower than this over the step is held where the step found it.
    float holdSpeed = 0.0f;
    bool allAwake = true;  // no body sleeps this step

    int substep = 0;  // the substep under way, and the share of the step at its start and end
    float t0 = 0.0f, t1 = 0.0f;
    PairView pairs;  // the narrow pair list, as refreshed for this substep

    StageTimes* times = nullptr;  // null unless timing
    std::int64_t lastLap = 0;

    StepContext(float stepDt, StageTimes* stageTimes) : dt(stepDt), times(stageTimes) {
        if (times) lastLap = Now();
    }

    void BeginSubstep(int sub) {
        substep = sub;
        t0 = static_cast<float>(sub) / static_cast<float>(substeps);
        t1 = static_cast<float>(sub + 1) / static_cast<float>(substeps);
    }

    // While timing: adds the time since the last lap to the stage that just ran.
    void Lap(Stage stage) {
        if (!times) return;
        const std::int64_t now = Now();
        (*times)[stage] += static_cast<double>(now - lastLap) * 1e-6;
        lastLap = now;
    }

private:
    static std::int64_t Now() {
        return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
            .count();
    }
};

}  // namespace jw::softbody
