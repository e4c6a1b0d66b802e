#pragma once
// The game's labels are either interface text or 3D text in the world; the flow only sets their
// words and colours, so it treats both alike through these few calls.

#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/GameObject.h"

namespace jw::game {

class TextLabel {
public:
    TextLabel() = delete;

    // The label on this very object, or nullptr.
    static Component* On(const GameObject& go);
    // Every label among the descendants of `root` (not `root` itself), inactive ones included, in
    // hierarchy order.
    static std::vector<Component*> Below(const GameObject& root);
    // The first label on `root` or below it, inactive ones included.
    static Component* First(const GameObject& root);
    static void SetText(Component& label, std::string text);
    static std::string Text(const Component& label);
    static void SetColor(Component& label, const glm::vec4& color);
    static glm::vec4 Color(const Component& label);
};

}  // namespace jw::game
