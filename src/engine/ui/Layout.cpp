/*
 * Computes placements from the top down: Root gives a canvas the screen, Child fits one object
 * into its parent's placement, and Of chains them from the outermost canvas to the object. Nothing
 * is stored, so each call to Of walks the hierarchy again.
 */
#include "engine/ui/Layout.h"

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/input/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace jw::ui {

Placement Layout::Root(const Canvas& canvas, glm::vec2 screenSize) {
    Placement p;
    p.scaleFactor = canvas.ScaleFactor(screenSize);
    // A 1000 by 500 screen at scale factor 2 gives a 500 by 250 rectangle.
    p.rect = {glm::vec2(0.0f), screenSize / p.scaleFactor};
    p.canvas = &canvas;
    return p;
}

Placement Layout::Child(const Placement& parent, const GameObject& child) {
    const RectTransform* rt = child.GetComponent<RectTransform>();
    if (!rt) return parent;
    // The copy carries the scale factor and canvas down.
    Placement p = parent;
    p.rect = rt->LayoutIn(parent.rect);
    const glm::vec3 s = child.transform().localScale();
    const glm::vec2 scale(s.x, s.y);
    const glm::vec2 pivot = p.rect.PointAt(rt->pivot());
    // Scaling about the pivot: p ↦ pivot + scale · (p − pivot).
    p.toCanvas = parent.toCanvas.Compose(FrameMap{scale, pivot - scale * pivot});
    return p;
}

Placement Layout::Of(const GameObject& object, glm::vec2 screenSize) {
    std::vector<const GameObject*> chain;
    for (const Transform* t = &object.transform(); t; t = t->parent()) chain.push_back(&t->gameObject());
    std::size_t top = chain.size();
    // The chain runs from the object up to the root, so the last match is the outermost canvas.
    for (std::size_t i = 0; i < chain.size(); ++i)
        if (chain[i]->GetComponent<Canvas>()) top = i;

    Placement p;
    std::size_t next;
    if (top < chain.size()) {
        p = Root(*chain[top]->GetComponent<Canvas>(), screenSize);
        next = top;  // the canvas object itself is the root, not laid out
    } else {
        p.rect = {glm::vec2(0.0f), screenSize};
        // Without a canvas even the topmost object is laid out, against the screen.
        next = chain.size();
    }
    while (next-- > 0) p = Child(p, *chain[next]);
    return p;
}

Placement Layout::Of(const GameObject& object) { return Of(object, glm::vec2(input::Screen::Get().size())); }

}  // namespace jw::ui
