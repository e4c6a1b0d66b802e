#include "engine/input/Input.h"

namespace jw::input {

bool Input::Fresh() const { return _batchFrame + 1 == _engine.time().frameCount; }

std::span<const PointerTransition> Input::pointerTransitions() const {
    if (!Fresh()) return {};
    return _transitions;
}

void Input::Touch() {
    const std::uint64_t now = _engine.time().frameCount;
    if (_batchFrame == now) return;
    _batchFrame = now;
    _batchStart = _position;
    _downThisFrame = false;
    _upThisFrame = false;
    _transitions.clear();
    for (KeyState& k : _keys) k.down = k.up = false;
}

void Input::Press(Source source, std::int64_t finger, int button, glm::vec2 position) {
    Touch();
    _source = source;
    _finger = finger;
    _button = button;
    _position = position;
    _downThisFrame = true;
    _transitions.push_back({PointerTransition::Kind::Down, position, button});
}

void Input::Release(glm::vec2 position) {
    Touch();
    _position = position;
    _upThisFrame = true;
    _transitions.push_back({PointerTransition::Kind::Up, position, _button});
    if (_source == Source::Finger) _present = false;
    _source = Source::None;
}

void Input::MouseMoved(glm::vec2 position) {
    if (_source == Source::Finger) return;
    Touch();
    _position = position;
    _present = true;
}

void Input::MouseButton(int button, bool down, glm::vec2 position) {
    if (down) {
        if (_source != Source::None) return;  // one pointer: a second button or a finger is held
        _present = true;
        Press(Source::Mouse, 0, button, position);
    } else if (_source == Source::Mouse && button == _button) {
        Release(position);
    }
}

void Input::MouseLeft() {
    if (_source == Source::None) _present = false;
}

void Input::FingerDown(std::int64_t finger, glm::vec2 position) {
    if (_source != Source::None) return;
    Press(Source::Finger, finger, 0, position);
}

void Input::FingerMoved(std::int64_t finger, glm::vec2 position) {
    if (_source != Source::Finger || finger != _finger) return;
    Touch();
    _position = position;
}

void Input::FingerUp(std::int64_t finger, glm::vec2 position) {
    if (_source != Source::Finger || finger != _finger) return;
    Release(position);
}

void Input::KeyChanged(Key key, bool down) {
    if (key == Key::Unknown) return;
    KeyState& k = _keys[Index(key)];
    if (k.held == down) return;  // key repeat
    Touch();
    k.held = down;
    (down ? k.down : k.up) = true;
}

void Input::FocusLost() {
    if (_source != Source::None) Release(_position);
    for (std::size_t i = 1; i < _keys.size(); ++i)
        if (_keys[i].held) KeyChanged(static_cast<Key>(i), false);
    _present = false;
}

}  // namespace jw::input
