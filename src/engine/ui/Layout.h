#pragma once
// Where a UI object sits: its rectangle laid out from its parent's, and the map from its own
// frame into canvas units (the Transform's local scale about the pivot, multiplied down the
// hierarchy). A canvas fills the screen; canvas units times the canvas's scale factor are pixels.

#include <glm/glm.hpp>

#include "engine/ui/Rect.h"

namespace jw {
class GameObject;
}

namespace jw::ui {

class Canvas;

struct Placement {
    Rect rect;                 // in the object's own frame
    FrameMap toCanvas;         // own frame → canvas units
    float scaleFactor = 1.0f;  // canvas units → pixels
    const Canvas* canvas = nullptr;

    Rect canvasRect() const { return toCanvas.Apply(rect); }
    Rect screenRect() const {
        const Rect r = canvasRect();
        return {r.min * scaleFactor, r.max * scaleFactor};
    }
};

class Layout {
public:
    // The root of a canvas: the whole screen, in canvas units.
    static Placement Root(const Canvas& canvas, glm::vec2 screenSize);
    // A child inside its parent's placement. An object without a RectTransform takes its
    // parent's rectangle as it is.
    static Placement Child(const Placement& parent, const GameObject& child);
    // Walks up to the outermost canvas (or the screen, in pixels, when there is none) and back
    // down. Nested canvases are laid out as plain children of the outer one.
    static Placement Of(const GameObject& object, glm::vec2 screenSize);
    static Placement Of(const GameObject& object);  // for the current screen
};

}  // namespace jw::ui
