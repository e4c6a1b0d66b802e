/*
 * Folds mouse, finger and key events into one pointer, a list of extra presses and per-key state.
 * The first press becomes the pointer and keeps that role until its release; presses that arrive
 * meanwhile are extras, marked by false in the last field of their transitions. Handlers pass the
 * raw event to Notify first, then update state, with Touch opening a new batch once per frame.
 * Apply feeds a stored event back through the same handlers.
 */
#include "engine/input/Input.h"

#include <algorithm>

namespace jw::input {

// A batch is read in the frame after its stamp: events stamped at frameCount 7 are visible at 8
// and stale at 9, without anything having to clear them.
bool Input::Fresh() const { return _batchFrame + 1 == _engine.time().frameCount; }

std::span<const PointerTransition> Input::pointerTransitions() const {
    if (!Fresh()) return {};
    return _transitions;
}

// Opens a batch on the first change since frameCount moved on; later calls in that frame return
// early, so a down and an up between two frames both survive. Call it before writing positions,
// flags or transitions: _batchStart must take the old position, and anything set earlier would be
// wiped.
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
    _transitions.push_back({PointerTransition::Kind::Down, position, button, true});
}

void Input::Release(glm::vec2 position) {
    Touch();
    _position = position;
    _upThisFrame = true;
    _transitions.push_back({PointerTransition::Kind::Up, position, _button, true});
    // A lifted finger leaves no pointer behind, while a mouse is still there after its button goes
    // up. The test needs _source before it is reset.
    if (_source == Source::Finger) _present = false;
    _source = Source::None;
}

Input::ExtraPress* Input::FindExtra(Source source, std::int64_t id) {
    auto it = std::find_if(_extras.begin(), _extras.end(),
                           [&](const ExtraPress& e) { return e.source == source && e.id == id; });
    return it == _extras.end() ? nullptr : &*it;
}

void Input::PressExtra(Source source, std::int64_t id, int button, glm::vec2 position) {
    // A repeated down for a held extra is ignored, so it cannot add a second entry or transition.
    if (FindExtra(source, id)) return;
    Touch();
    _extras.push_back({source, id, position});
    _transitions.push_back({PointerTransition::Kind::Down, position, button, false});
}

void Input::ReleaseExtra(Source source, std::int64_t id, glm::vec2 position) {
    if (!FindExtra(source, id)) return;
    Touch();
    std::erase_if(_extras, [&](const ExtraPress& e) { return e.source == source && e.id == id; });
    // For the mouse the id is the button number, as MouseButton passes it; fingers report button
    // 0, as in FingerDown.
    const int button = source == Source::Mouse ? static_cast<int>(id) : 0;
    _transitions.push_back({PointerTransition::Kind::Up, position, button, false});
}

void Input::MouseMoved(glm::vec2 position) {
    Notify({.kind = InputEvent::Kind::MouseMoved, .position = position});
    // While a finger is the pointer, mouse motion must not drag it elsewhere.
    if (_source == Source::Finger) return;
    Touch();
    _position = position;
    _present = true;
}

void Input::MouseButton(int button, bool down, glm::vec2 position) {
    Notify({.kind = InputEvent::Kind::MouseButton, .position = position, .code = button, .down = down});
    const bool isPointer = _source == Source::Mouse && button == _button;
    if (down) {
        if (isPointer) return;
        // Something else holds the pointer, so this button becomes an extra. It stays one even if
        // the pointer is released first: hold left, press right, let go of left, and right still
        // ends through ReleaseExtra.
        if (_source != Source::None) {
            PressExtra(Source::Mouse, button, button, position);
            return;
        }
        _present = true;
        Press(Source::Mouse, 0, button, position);
    } else if (isPointer) {
        Release(position);
    } else {
        ReleaseExtra(Source::Mouse, button, position);
    }
}

void Input::MouseLeft() {
    Notify({.kind = InputEvent::Kind::MouseLeft});
    // During a press the pointer stays present, so leaving the window does not cut off a drag.
    if (_source == Source::None) _present = false;
}

void Input::FingerDown(std::int64_t finger, glm::vec2 position) {
    Notify({.kind = InputEvent::Kind::FingerDown, .position = position, .finger = finger});
    const bool known =
        std::any_of(_touches.begin(), _touches.end(), [&](const TouchPoint& t) { return t.finger == finger; });
    if (known) return;  // a repeated down for a finger that never lifted
    // Holds each finger that is down, whether it is the pointer or an extra.
    _touches.push_back({finger, position});
    if (_source == Source::None) Press(Source::Finger, finger, 0, position);
    else PressExtra(Source::Finger, finger, 0, position);
}

void Input::FingerMoved(std::int64_t finger, glm::vec2 position) {
    Notify({.kind = InputEvent::Kind::FingerMoved, .position = position, .finger = finger});
    for (TouchPoint& t : _touches)
        if (t.finger == finger) t.position = position;
    // Kept current because FocusLost releases the extra at this position.
    if (ExtraPress* extra = FindExtra(Source::Finger, finger)) extra->position = position;
    if (_source != Source::Finger || finger != _finger) return;
    Touch();
    _position = position;
}

void Input::FingerUp(std::int64_t finger, glm::vec2 position) {
    Notify({.kind = InputEvent::Kind::FingerUp, .position = position, .finger = finger});
    std::erase_if(_touches, [&](const TouchPoint& t) { return t.finger == finger; });
    if (_source == Source::Finger && finger == _finger) Release(position);
    else ReleaseExtra(Source::Finger, finger, position);
}

void Input::KeyChanged(Key key, bool down) {
    Notify({.kind = InputEvent::Kind::Key, .code = static_cast<int>(key), .down = down});
    SetKey(key, down);
}

void Input::SetKey(Key key, bool down) {
    // Such keys have no state to change, though KeyChanged has already passed the event to Notify.
    if (key == Key::Unknown || static_cast<std::size_t>(key) >= _keys.size()) return;
    KeyState& k = _keys[Index(key)];
    if (k.held == down) return;  // key repeat
    Touch();
    // held outlasts the batch, while down and up mark changes within it: a tap inside one frame
    // leaves both set and held false.
    k.held = down;
    (down ? k.down : k.up) = true;
}

void Input::FocusLost() {
    Notify({.kind = InputEvent::Kind::FocusLost});
    // The other presses first, so the pointer's release is the last thing the UI hears.
    const std::vector<ExtraPress> extras = _extras;
    // Walks the copy, because ReleaseExtra erases from _extras.
    for (const ExtraPress& e : extras) ReleaseExtra(e.source, e.id, e.position);
    _touches.clear();
    // The event brings no position, so the pointer is released where it was last seen.
    if (_source != Source::None) Release(_position);
    // Uses SetKey and not KeyChanged, so Notify gets the single FocusLost event and no key events;
    // applying that one event repeats the releases.
    for (std::size_t i = 1; i < _keys.size(); ++i)
        if (_keys[i].held) SetKey(static_cast<Key>(i), false);
    // Needed after Release as well, which clears this only for a finger.
    _present = false;
    _focused = false;
}

void Input::FocusGained() {
    Notify({.kind = InputEvent::Kind::FocusGained});
    _focused = true;
}

// The handlers call Notify again, just as for a live event. The code field is a button or a key
// depending on the kind.
void Input::Apply(const InputEvent& e) {
    using K = InputEvent::Kind;
    switch (e.kind) {
        case K::MouseMoved:
            MouseMoved(e.position);
            break;
        case K::MouseButton:
            MouseButton(e.code, e.down, e.position);
            break;
        case K::MouseLeft:
            MouseLeft();
            break;
        case K::FingerDown:
            FingerDown(e.finger, e.position);
            break;
        case K::FingerMoved:
            FingerMoved(e.finger, e.position);
            break;
        case K::FingerUp:
            FingerUp(e.finger, e.position);
            break;
        case K::Key:
            KeyChanged(static_cast<Key>(e.code), e.down);
            break;
        case K::FocusLost:
            FocusLost();
            break;
        case K::FocusGained:
            FocusGained();
            break;
        case K::Count:
            break;
    }
}

}  // namespace jw::input
