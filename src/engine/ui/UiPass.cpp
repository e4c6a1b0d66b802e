/*
 * Builds a fresh UiTree from the scenes and paints its nodes front to back of the list, so parents
 * go down before their children. The short Record takes the size from the input screen and the
 * longer one takes it from the caller; Paint accepts a tree that is already built.
 */
#include "engine/ui/UiPass.h"

#include "engine/core/ErrorBoundary.h"
#include "engine/core/GameObject.h"
#include "engine/input/Screen.h"
#include "engine/render/ScreenPass.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UiTree.h"

namespace jw::ui {

void UiPass::Record(const SceneManager& scenes, render::ScreenPass& pass, render::Font* defaultFont) {
    Record(scenes, glm::vec2(input::Screen::Get().size()), pass, defaultFont);
}

void UiPass::Record(const SceneManager& scenes, glm::vec2 screenSize, render::ScreenPass& pass,
                    render::Font* defaultFont) {
    // The nodes hold raw object pointers, so the tree lives only for this call and is painted
    // straight after it is built.
    UiTree tree;
    tree.Build(scenes, screenSize);
    Paint(tree, pass, defaultFont);
}

void UiPass::Paint(const UiTree& tree, render::ScreenPass& pass, render::Font* defaultFont) {
    for (const UiNode& node : tree.nodes()) {
        // A branch faded out entirely costs nothing to skip, and nothing in it can show.
        if (node.group.alpha <= 0.0f) continue;
        for (const Graphic* g : node.object->GetComponents<Graphic>()) {
            if (!g->isActiveAndEnabled()) continue;
            const DrawContext context{pass, node.screenRect, node.group.alpha, node.placement.scaleFactor, defaultFont};
            // Each graphic is drawn in its own error boundary, so one that fails does not stop
            // those after it.
            Guarded(g, [&] { g->Draw(context); });
        }
    }
}

}  // namespace jw::ui
