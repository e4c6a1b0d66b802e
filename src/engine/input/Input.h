#pragma once
// The one pointer and the bindable keys, as the platform last reported them. The pointer is the
// mouse, or the first finger on a touch screen (later fingers are ignored until it lifts), in
// pixels with the origin at the bottom left. Presses and releases are kept in the order they
// happened, so a tap that goes down and up between two frames still reaches the UI as both.
//
// Edges (down/up this frame, delta) belong to the frame that follows the events: whatever is fed
// while frame N is the last one run is what frame N + 1 reads, and it is forgotten as soon as
// anything is fed for a later frame. The platform therefore needs no per-frame reset call.

#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Engine.h"
#include "engine/input/Key.h"

namespace jw::input {

struct PointerTransition {
    enum class Kind { Down, Up };
    Kind kind = Kind::Down;
    glm::vec2 position{0.0f};
    int button = 0;  // 0 = primary (left mouse button or a finger)
};

class Input final : public EngineService {
public:
    explicit Input(Engine& engine) : _engine(engine) {}
    static Input& Get() { return Engine::Get().Service<Input>(); }

    // Fed by the platform (or by a test or a bot), positions in pixels, origin bottom-left.
    void MouseMoved(glm::vec2 position);
    void MouseButton(int button, bool down, glm::vec2 position);
    void MouseLeft();
    void FingerDown(std::int64_t finger, glm::vec2 position);
    void FingerMoved(std::int64_t finger, glm::vec2 position);
    void FingerUp(std::int64_t finger, glm::vec2 position);
    void KeyChanged(Key key, bool down);
    // The window lost focus: a held pointer is released where it is and every held key goes up,
    // so nothing stays pressed while the player is away.
    void FocusLost();

    // Platforms report y downwards from the top; this turns such a point into ours.
    static glm::vec2 FromTopLeft(float x, float y, float screenHeight) { return {x, screenHeight - y}; }

    glm::vec2 pointerPosition() const { return _position; }
    glm::vec2 pointerDelta() const { return Fresh() ? _position - _batchStart : glm::vec2(0.0f); }
    bool pointerDown() const { return Fresh() && _downThisFrame; }
    bool pointerHeld() const { return _source != Source::None; }
    bool pointerUp() const { return Fresh() && _upThisFrame; }
    // Over the window (a mouse) or touching (a finger): whether hover means anything.
    bool pointerPresent() const { return _present || pointerHeld(); }
    int pointerButton() const { return _button; }
    // This frame's presses and releases, in the order they happened.
    std::span<const PointerTransition> pointerTransitions() const;

    bool GetKey(Key key) const { return _keys[Index(key)].held; }
    bool GetKeyDown(Key key) const { return Fresh() && _keys[Index(key)].down; }
    bool GetKeyUp(Key key) const { return Fresh() && _keys[Index(key)].up; }

private:
    enum class Source { None, Mouse, Finger };
    struct KeyState {
        bool held = false;
        bool down = false;
        bool up = false;
    };

    static std::size_t Index(Key key) {
        const auto i = static_cast<std::size_t>(key);
        return i < static_cast<std::size_t>(Key::Count) ? i : 0;
    }
    bool Fresh() const;
    // Opens a new batch of events when the last one belongs to an earlier frame.
    void Touch();
    void Press(Source source, std::int64_t finger, int button, glm::vec2 position);
    void Release(glm::vec2 position);

    Engine& _engine;
    std::uint64_t _batchFrame = ~std::uint64_t{0};
    glm::vec2 _position{0.0f};
    glm::vec2 _batchStart{0.0f};
    Source _source = Source::None;
    std::int64_t _finger = 0;
    int _button = 0;
    bool _present = false;
    bool _downThisFrame = false;
    bool _upThisFrame = false;
    std::vector<PointerTransition> _transitions;
    std::array<KeyState, static_cast<std::size_t>(Key::Count)> _keys{};
};

}  // namespace jw::input
