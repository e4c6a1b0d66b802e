/*
 * Flattens the live canvases into one vector in depth-first order, each parent ahead of its
 * children. Build searches the scenes for the topmost live canvases, AddCanvas starts each one
 * with its root placement and group state, and Walk passes both down, adjusting them at each
 * child. Raycast and IndexOf then search the finished list and return indices into it, which hold
 * until the next Build clears it.
 */
#include "engine/ui/UiTree.h"

#include "engine/core/SceneManager.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"

namespace jw::ui {
namespace {

bool Live(const Component* c) { return c && c->isActiveAndEnabled() && !c->IsDestroying(); }

bool CatchesPointer(const GameObject& object) {
    for (const Graphic* g : object.GetComponents<Graphic>())
        if (Live(g) && g->raycastTarget()) return true;
    return false;
}

// Takes the state by value, so groups on one child affect that child's branch and not its
// siblings.
GroupState WithGroupsOn(GroupState state, const GameObject& object) {
    for (const CanvasGroup* g : object.GetComponents<CanvasGroup>()) state = state.With(*g);
    return state;
}

}  // namespace

void UiTree::Build(const SceneManager& scenes, glm::vec2 screenSize) {
    _nodes.clear();
    for (const auto& scene : scenes.scenes()) {
        if (scene->isDormant()) continue;
        // A copy: nothing here changes the roots, but a scene's list is its own business.
        const std::vector<GameObject*> roots = scene->roots();
        for (GameObject* root : roots) FindCanvases(*root, screenSize);
    }
}

void UiTree::FindCanvases(GameObject& object, glm::vec2 screenSize) {
    if (!object.activeInHierarchy() || object.IsDestroying()) return;
    if (const Canvas* canvas = object.GetComponent<Canvas>(); Live(canvas)) {
        AddCanvas(*canvas, screenSize);
        // Stops at the first live canvas on a branch. Walk visits everything active below it,
        // nested canvases included, so searching further would add those twice. Below a disabled
        // canvas on an active object the search goes on.
        return;
    }
    for (Transform* child : object.transform().children()) FindCanvases(child->gameObject(), screenSize);
}

void UiTree::AddCanvas(const Canvas& canvas, glm::vec2 screenSize) {
    GameObject& root = canvas.gameObject();
    // FindCanvases has already checked this, but AddCanvas can also be called directly. It appends
    // to the list without clearing it.
    if (!root.activeInHierarchy() || root.IsDestroying()) return;
    // The canvas's own groups count, and so do any on the objects that hold it.
    Walk(root, Layout::Root(canvas, screenSize), CanvasGroup::Resolve(root));
}

void UiTree::Walk(GameObject& object, const Placement& placement, GroupState group) {
    // Remembers an index, not a reference, because the recursion below grows the vector and may
    // move its elements.
    const std::size_t index = _nodes.size();
    _nodes.push_back({&object, placement, placement.screenRect(), group, 0});
    for (Transform* child : object.transform().children()) {
        GameObject& c = child->gameObject();
        if (!c.activeInHierarchy() || c.IsDestroying()) continue;
        Walk(c, Layout::Child(placement, c), WithGroupsOn(group, c));
    }
    // Known only once the children are in. A node at index 3 with two leaf children fills 3 to 5,
    // so its subtreeEnd is 6; a leaf at 3 gets 4.
    _nodes[index].subtreeEnd = _nodes.size();
}

std::optional<std::size_t> UiTree::Raycast(glm::vec2 pixel) const {
    // Runs backwards so that what is painted last is hit first. The test comes before the
    // decrement, so the unsigned index ends cleanly: with three nodes it visits 2, 1 and 0. A node
    // that does not qualify is passed over and the search continues beneath it.
    for (std::size_t i = _nodes.size(); i-- > 0;) {
        const UiNode& n = _nodes[i];
        if (n.group.blocksRaycasts && n.screenRect.Contains(pixel) && CatchesPointer(*n.object)) return i;
    }
    return std::nullopt;
}

std::optional<std::size_t> UiTree::IndexOf(const GameObject& object) const {
    for (std::size_t i = 0; i < _nodes.size(); ++i)
        if (_nodes[i].object == &object) return i;
    return std::nullopt;
}

}  // namespace jw::ui
