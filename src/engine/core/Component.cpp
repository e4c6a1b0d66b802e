/*
 * Reaches the transform and scene through the owning game object, so both need an attached
 * component; DebugName also works without one.
 */
#include "engine/core/Component.h"

#include <fmt/format.h>

#include "engine/core/GameObject.h"
#include "engine/core/Lifecycle.h"
#include "engine/core/Scene.h"

namespace jw {

Transform& Component::transform() const { return _gameObject->transform(); }
Scene& Component::scene() const { return _gameObject->scene(); }

void Component::SetEnabled(bool enabled) {
    // Repeating the current value stops here, so lifecycle syncing runs only on a real change.
    if (_enabled == enabled) return;
    _enabled = enabled;
    Lifecycle::SyncComponent(*this);
}

std::string Component::DebugName() const {
    return fmt::format("{} on '{}'", TypeName(), _gameObject ? _gameObject->Path() : std::string("?"));
}

}  // namespace jw
