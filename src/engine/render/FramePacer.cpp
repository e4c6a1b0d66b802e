#include "engine/render/FramePacer.h"

#include <cstdint>

#include <epoxy/gl.h>

namespace jw::render {

namespace {

// Long enough for the slowest software frame, short enough that a lost context never hangs us.
constexpr std::uint64_t kWaitNs = 2'000'000'000ull;

}  // namespace

void FramePacer::EndFrame() {
#if !defined(__EMSCRIPTEN__)  // the browser paces frames itself and a page may not block
    if (void* oldest = _fences[_next]) {
        GLsync sync = static_cast<GLsync>(oldest);
        glClientWaitSync(sync, GL_SYNC_FLUSH_COMMANDS_BIT, kWaitNs);
        glDeleteSync(sync);
    }
    _fences[_next] = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
    _next = (_next + 1) % _fences.size();
#endif
}

void FramePacer::Reset() {
    for (void*& fence : _fences) {
        if (fence) glDeleteSync(static_cast<GLsync>(fence));
        fence = nullptr;
    }
    _next = 0;
}

}  // namespace jw::render
