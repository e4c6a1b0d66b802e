#pragma once
// What a UI handler learns about the pointer when the event system calls it.

#include <glm/glm.hpp>

#include "engine/core/Ref.h"

namespace jw {
class GameObject;
}

namespace jw::ui {

struct PointerEventData {
    glm::vec2 position{0.0f};       // pixels, origin bottom-left
    glm::vec2 delta{0.0f};          // since the last frame
    glm::vec2 pressPosition{0.0f};  // where the current press went down
    int button = 0;                 // 0 = primary
    Ref<GameObject> target;         // the top raycast target under the pointer, if any
    Ref<GameObject> pressed;        // the object that received the press, if any
};

}  // namespace jw::ui
