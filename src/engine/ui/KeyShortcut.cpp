/*
 * Polls one key at each update and invokes the bound event when it goes down.
 */
#include "engine/ui/KeyShortcut.h"

#include <spdlog/spdlog.h>

#include "engine/core/GameObject.h"
#include "engine/input/Input.h"

namespace jw::ui {

void KeyShortcut::SetKey(input::Key key) {
    // Both forms are set together, as Awake parses the name again and would otherwise undo the
    // key.
    _parsed = key;
    _key = std::string(input::KeyName(key));
}

void KeyShortcut::Awake() {
    _parsed = input::KeyFromName(_key);
    // An unknown name only warns; Update then skips the key.
    if (_parsed == input::Key::Unknown)
        spdlog::warn("KeyShortcut on '{}': _key '{}' is not a key name (expected e.g. Escape, Space, F1, A)",
                     gameObject().Path(), _key);
    for (const std::string& problem : _onPressed.Problems())
        spdlog::warn("KeyShortcut on '{}': _onPressed.{}", gameObject().Path(), problem);
}

void KeyShortcut::Update() {
    if (_parsed != input::Key::Unknown && input::Input::Get().GetKeyDown(_parsed)) _onPressed.Invoke(this);
}

}  // namespace jw::ui
