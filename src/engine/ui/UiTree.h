#pragma once
// One frame's picture of the interface: every active UI object of every live canvas, in draw
// order (scenes in order, then hierarchy order), with its rectangle on the screen and the canvas
// groups' verdict for it. The event system raycasts against it; the UI pass paints it. Rebuilt
// whenever it is needed, since anything may have moved in between.

#include <cstddef>
#include <optional>
#include <vector>

#include <glm/glm.hpp>

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Layout.h"

namespace jw {
class GameObject;
class SceneManager;
}  // namespace jw

namespace jw::ui {

class Canvas;

struct UiNode {
    GameObject* object = nullptr;
    Placement placement;
    Rect screenRect;  // pixels
    GroupState group;
    std::size_t subtreeEnd = 0;  // one past the last node of this object's subtree
};

class UiTree {
public:
    // Every live top-level canvas of every scene that is not dormant.
    void Build(const SceneManager& scenes, glm::vec2 screenSize);
    void AddCanvas(const Canvas& canvas, glm::vec2 screenSize);

    const std::vector<UiNode>& nodes() const { return _nodes; }
    // The last node in draw order that catches the pointer at `pixel`: a live graphic marked as
    // a raycast target, under groups that block raycasts, whose rectangle holds the point.
    std::optional<std::size_t> Raycast(glm::vec2 pixel) const;
    std::optional<std::size_t> IndexOf(const GameObject& object) const;

private:
    void FindCanvases(GameObject& object, glm::vec2 screenSize);
    void Walk(GameObject& object, const Placement& placement, GroupState group);

    std::vector<UiNode> _nodes;
};

}  // namespace jw::ui
