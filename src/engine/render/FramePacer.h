#pragma once
// Keeps the CPU at most a couple of frames ahead of the GPU. Each frame ends with a fence; when
// the oldest pending fence is further back than that, ending the frame waits for it. Without
// this nothing bounds the work queued behind a present that does not block (an offscreen or
// software context, no vsync): the driver keeps every queued frame's buffers and targets alive,
// and the process grows by gigabytes while the rasteriser falls behind.

#include <array>
#include <cstddef>

namespace jw::render {

class FramePacer {
public:
    static constexpr std::size_t kFramesInFlight = 2;

    FramePacer() = default;
    ~FramePacer() = default;  // fences left at exit go with the context
    FramePacer(const FramePacer&) = delete;
    FramePacer& operator=(const FramePacer&) = delete;

    // After the frame's last draw, with its context current.
    void EndFrame();
    // Forgets every pending fence; call while the context is still current.
    void Reset();

private:
    std::array<void*, kFramesInFlight> _fences{};  // GLsync, oldest at _next
    std::size_t _next = 0;
};

}  // namespace jw::render
