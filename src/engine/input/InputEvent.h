#pragma once
// One call the platform (or a bot, or a replay) made into the input module, as plain data: what a
// recording stores per frame and what a replay feeds back through Input::Apply.

#include <cstdint>

#include <glm/glm.hpp>

namespace jw::input {

struct InputEvent {
    enum class Kind : std::uint8_t {
        MouseMoved,
        MouseButton,
        MouseLeft,
        FingerDown,
        FingerMoved,
        FingerUp,
        Key,
        FocusLost,
        FocusGained,
        Count
    };
    Kind kind = Kind::MouseMoved;
    glm::vec2 position{0.0f};  // pixels, origin bottom-left (pointer kinds)
    std::int64_t finger = 0;   // finger kinds
    int code = 0;              // the mouse button (MouseButton) or the Key (Key)
    bool down = false;         // MouseButton and Key

    friend bool operator==(const InputEvent&, const InputEvent&) = default;
};

}  // namespace jw::input
