#include "engine/ui/EventSystem.h"

#include <algorithm>

#include "engine/core/ErrorBoundary.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/input/Screen.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiTree.h"

namespace jw::ui {
namespace {

bool Live(const Component& c) { return c.isActiveAndEnabled() && !c.IsDestroying(); }

template <class Handler> bool HasHandler(const GameObject& object) {
    for (const auto& c : object.components())
        if (Live(*c) && dynamic_cast<Handler*>(c.get())) return true;
    return false;
}

// The object itself or its nearest parent with a live Handler.
template <class Handler> GameObject* FindHandler(GameObject* from) {
    for (GameObject* go = from; go;) {
        if (HasHandler<Handler>(*go)) return go;
        Transform* parent = go->transform().parent();
        go = parent ? &parent->gameObject() : nullptr;
    }
    return nullptr;
}

// Every live Handler on the object, in component order, each in the error boundary. The list is
// taken first: a handler may add or remove components, or deactivate the object, and the ones
// after it then see that.
template <class Handler, class Call> void Deliver(GameObject* object, Call&& call) {
    if (!object) return;
    std::vector<Ref<Component>> targets;
    for (const auto& c : object->components())
        if (Live(*c) && dynamic_cast<Handler*>(c.get())) targets.emplace_back(c.get());
    for (const Ref<Component>& ref : targets) {
        Component* c = ref.Get();
        if (!c || !Live(*c)) continue;
        Guarded(c, [&] { call(*dynamic_cast<Handler*>(c)); });
    }
}

bool Contains(const std::vector<Ref<GameObject>>& list, const GameObject* go) {
    return std::any_of(list.begin(), list.end(), [go](const Ref<GameObject>& r) { return r.Get() == go; });
}

}  // namespace

EventSystem::EventSystem(Engine& engine) : _engine(engine) {
    _systemId = engine.AddSystem(FramePhase::Input, 0, "ui events", [this] { Process(); });
}

EventSystem::~EventSystem() { _engine.RemoveSystem(_systemId); }

void EventSystem::BuildTree(UiTree& tree) const {
    tree.Build(_engine.scenes(), glm::vec2(_engine.Service<input::Screen>().size()));
}

GameObject* EventSystem::RaycastTop(glm::vec2 pixel) const {
    UiTree tree;
    BuildTree(tree);
    const auto hit = tree.Raycast(pixel);
    return hit ? tree.nodes()[*hit].object : nullptr;
}

void EventSystem::Process() {
    const input::Input& in = _engine.Service<input::Input>();
    PointerEventData data;
    data.position = in.pointerPosition();
    data.delta = in.pointerDelta();
    data.button = in.pointerButton();
    data.pressPosition = _pressPosition;
    data.pressed = _pressed;
    const bool moved = data.delta != glm::vec2(0.0f);
    const auto transitions = in.pointerTransitions();

    if (moved && in.pointerHeld()) {
        const std::vector<Ref<Component>> followers = _followers;
        for (const Ref<Component>& ref : followers) {
            Component* c = ref.Get();
            if (!c || !Live(*c)) continue;
            Guarded(c, [&] { dynamic_cast<IPointerFollower&>(*c).OnFollowMove(data); });
        }
    }

    if (GameObject* selected = _selected.Get(); selected && selected->activeInHierarchy())
        Deliver<IUpdateSelectedHandler>(selected, [&](IUpdateSelectedHandler& h) { h.OnUpdateSelected(data); });

    // A handler may change what is pressed; copy what this frame's events are before any run.
    const std::vector<input::PointerTransition> events(transitions.begin(), transitions.end());
    for (const input::PointerTransition& t : events) {
        data.position = t.position;
        data.button = t.button;
        if (t.kind == input::PointerTransition::Kind::Down) HandleDown(data);
        else HandleUp(data);
    }

    if (moved && in.pointerHeld() && events.empty()) {
        data.position = in.pointerPosition();
        Deliver<IDragHandler>(_dragTarget.Get(), [&](IDragHandler& h) { h.OnDrag(data); });
    }

    data.position = in.pointerPosition();
    UpdateHover(data, in.pointerPresent() ? std::optional<glm::vec2>(in.pointerPosition()) : std::nullopt);
}

void EventSystem::HandleDown(PointerEventData& data) {
    UiTree tree;
    BuildTree(tree);
    const auto hitIndex = tree.Raycast(data.position);
    GameObject* hit = hitIndex ? tree.nodes()[*hitIndex].object : nullptr;

    _pressPosition = data.position;
    data.pressPosition = data.position;
    data.target = hit;

    // Pressing anything but the selected control lets go of it; a selectable under the press
    // then selects itself in its own down handler, if it is interactable.
    if (FindHandler<Selectable>(hit) != _selected.Get()) _selected = nullptr;

    GameObject* press = FindHandler<IPointerDownHandler>(hit);
    if (!press) press = FindHandler<IPointerClickHandler>(hit);
    _pressed = press;
    _dragTarget = FindHandler<IDragHandler>(hit);
    data.pressed = press;

    // Followers this press starts, taken from the tree as it was when the press went down.
    std::vector<Ref<Component>> starting;
    for (const UiNode& node : tree.nodes()) {
        // Something drawn over the follower's whole subtree caught the press: not for it.
        if (hitIndex && *hitIndex >= node.subtreeEnd) continue;
        if (!node.screenRect.Contains(data.position)) continue;
        for (const auto& c : node.object->components())
            if (Live(*c) && dynamic_cast<IPointerFollower*>(c.get())) starting.emplace_back(c.get());
    }

    Deliver<IPointerDownHandler>(press, [&](IPointerDownHandler& h) { h.OnPointerDown(data); });

    _followers.clear();
    for (const Ref<Component>& ref : starting) {
        Component* c = ref.Get();
        if (!c || !Live(*c)) continue;
        _followers.push_back(ref);
        Guarded(c, [&] { dynamic_cast<IPointerFollower&>(*c).OnFollowDown(data); });
    }
}

void EventSystem::HandleUp(PointerEventData& data) {
    UiTree tree;
    BuildTree(tree);
    const auto hitIndex = tree.Raycast(data.position);
    GameObject* hit = hitIndex ? tree.nodes()[*hitIndex].object : nullptr;
    data.target = hit;
    data.pressed = _pressed;

    GameObject* pressed = _pressed.Get();
    GameObject* clickUnder = FindHandler<IPointerClickHandler>(hit);
    Deliver<IPointerUpHandler>(pressed, [&](IPointerUpHandler& h) { h.OnPointerUp(data); });
    // The up handlers may have destroyed or hidden the press.
    pressed = _pressed.Get();
    if (pressed && pressed == clickUnder && pressed->activeInHierarchy())
        Deliver<IPointerClickHandler>(pressed, [&](IPointerClickHandler& h) { h.OnPointerClick(data); });
    _pressed = nullptr;
    _dragTarget = nullptr;

    const std::vector<Ref<Component>> followers = std::move(_followers);
    _followers.clear();
    for (const Ref<Component>& ref : followers) {
        Component* c = ref.Get();
        if (!c || !Live(*c)) continue;
        Guarded(c, [&] { dynamic_cast<IPointerFollower&>(*c).OnFollowUp(data); });
    }
}

void EventSystem::UpdateHover(PointerEventData& data, std::optional<glm::vec2> pointer) {
    std::vector<Ref<GameObject>> now;
    if (pointer) {
        UiTree tree;
        BuildTree(tree);
        if (const auto hitIndex = tree.Raycast(*pointer)) {
            data.target = tree.nodes()[*hitIndex].object;
            for (const Transform* t = &tree.nodes()[*hitIndex].object->transform(); t; t = t->parent())
                now.emplace_back(&t->gameObject());
        }
    }
    const std::vector<Ref<GameObject>> before = std::move(_hovered);
    _hovered = now;
    // Leaving from the innermost out, entering from the outermost in.
    for (const Ref<GameObject>& ref : before) {
        GameObject* go = ref.Get();
        if (go && !Contains(now, go))
            Deliver<IPointerExitHandler>(go, [&](IPointerExitHandler& h) { h.OnPointerExit(data); });
    }
    for (auto it = now.rbegin(); it != now.rend(); ++it) {
        GameObject* go = it->Get();
        if (go && !Contains(before, go))
            Deliver<IPointerEnterHandler>(go, [&](IPointerEnterHandler& h) { h.OnPointerEnter(data); });
    }
}

}  // namespace jw::ui
