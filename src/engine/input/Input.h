#pragma once
// The pointer, the touches and the bindable keys, as the platform last reported them. The pointer
// is the mouse, or the first finger on a touch screen, in pixels with the origin at the bottom
// left. A press made while the pointer is held (a second finger, another mouse button) does not
// move the pointer, but it is a press of its own: it goes down and up as a transition at its own
// position, so the UI hears a second press the way it hears the first. Every finger on the screen
// is listed in touches(), the pointer's first. Presses and releases are kept in the order they
// happened, so a tap that goes down and up between two frames still reaches the UI as both.
//
// Edges (down/up this frame, delta) belong to the frame that follows the events: whatever is fed
// while frame N is the last one run is what frame N + 1 reads, and it is forgotten as soon as
// anything is fed for a later frame. The platform therefore needs no per-frame reset call.
//
// Every call that feeds the module is also handed, as an InputEvent, to the listener if one is
// set (the recorder), before it takes effect; Apply feeds such an event back (the replay).

#include <array>
#include <cstdint>
#include <functional>
#include <span>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Engine.h"
#include "engine/input/InputEvent.h"
#include "engine/input/Key.h"

namespace jw::input {

struct PointerTransition {
    enum class Kind { Down, Up };
    Kind kind = Kind::Down;
    glm::vec2 position{0.0f};
    int button = 0;       // 0 = primary (left mouse button or a finger)
    bool primary = true;  // the pointer's own press; false for a press made while it was held
};

struct TouchPoint {
    std::int64_t finger = 0;
    glm::vec2 position{0.0f};
};

class Input final : public EngineService {
public:
    using Listener = std::function<void(const InputEvent&)>;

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
    // The window lost focus: every press is released where it is and every held key goes up, so
    // nothing stays pressed while the player is away.
    void FocusLost();
    void FocusGained();
    // Any of the calls above, as data.
    void Apply(const InputEvent& event);

    // One listener; an empty function removes it.
    void SetListener(Listener listener) { _listener = std::move(listener); }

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
    // This frame's presses and releases, the pointer's and the others', in the order they happened.
    std::span<const PointerTransition> pointerTransitions() const;
    // The fingers on the screen now, in the order they went down.
    std::span<const TouchPoint> touches() const { return _touches; }
    bool focused() const { return _focused; }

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
    // A press other than the pointer's: a finger id or a mouse button.
    struct ExtraPress {
        Source source = Source::Finger;
        std::int64_t id = 0;
        glm::vec2 position{0.0f};
    };

    static std::size_t Index(Key key) {
        const auto i = static_cast<std::size_t>(key);
        return i < static_cast<std::size_t>(Key::Count) ? i : 0;
    }
    bool Fresh() const;
    void Notify(const InputEvent& event) const {
        if (_listener) _listener(event);
    }
    // Opens a new batch of events when the last one belongs to an earlier frame.
    void Touch();
    void Press(Source source, std::int64_t finger, int button, glm::vec2 position);
    void Release(glm::vec2 position);
    ExtraPress* FindExtra(Source source, std::int64_t id);
    void PressExtra(Source source, std::int64_t id, int button, glm::vec2 position);
    void ReleaseExtra(Source source, std::int64_t id, glm::vec2 position);
    void SetKey(Key key, bool down);

    Engine& _engine;
    Listener _listener;
    std::uint64_t _batchFrame = ~std::uint64_t{0};
    glm::vec2 _position{0.0f};
    glm::vec2 _batchStart{0.0f};
    Source _source = Source::None;
    std::int64_t _finger = 0;
    int _button = 0;
    bool _present = false;
    bool _focused = true;
    bool _downThisFrame = false;
    bool _upThisFrame = false;
    std::vector<PointerTransition> _transitions;
    std::vector<ExtraPress> _extras;
    std::vector<TouchPoint> _touches;
    std::array<KeyState, static_cast<std::size_t>(Key::Count)> _keys{};
};

}  // namespace jw::input
