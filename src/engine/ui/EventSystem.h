#pragma once
// Turns the pointer into UI events, once a frame in FramePhase::Input (after the fixed steps,
// before Update). Each frame, in this order:
//   1. followers already holding the pointer see where it has moved, so everything after them
//      this frame reads an up-to-date joystick;
//   2. the selected object gets update-selected (pressed or not, until something else is
//      selected);
//   3. this frame's presses and releases, in the order they happened: a press goes to the top
//      raycast target (see EventHandlers.h for who receives what) and then to the followers it
//      starts; a release goes to the press, then its click, then the followers, which let go
//      last so that the release handlers still read their direction;
//   4. drag to the press's drag handler while the pointer moves held;
//   5. enter and exit as the objects under the pointer change.
// A press on something with no selectable above it, or on nothing at all, clears the selection;
// a press on an interactable selectable selects it.

#include <optional>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Engine.h"
#include "engine/core/Ref.h"
#include "engine/ui/PointerEventData.h"

namespace jw {
class GameObject;
class Component;
}  // namespace jw

namespace jw::ui {

class UiTree;

class EventSystem final : public EngineService {
public:
    explicit EventSystem(Engine& engine);
    ~EventSystem() override;
    static EventSystem& Get() { return Engine::Get().Service<EventSystem>(); }

    GameObject* currentSelectedGameObject() const { return _selected.Get(); }
    void SetSelectedGameObject(GameObject* object) { _selected = object; }
    GameObject* pressedGameObject() const { return _pressed.Get(); }

    // The top raycast target under a pixel, as a press there would find it.
    GameObject* RaycastTop(glm::vec2 pixel) const;

    // One frame of pointer processing; the Input-phase system runs it.
    void Process();

private:
    void BuildTree(UiTree& tree) const;
    void HandleDown(PointerEventData& data);
    void HandleUp(PointerEventData& data);
    void UpdateHover(PointerEventData& data, std::optional<glm::vec2> pointer);

    Engine& _engine;
    int _systemId = 0;
    Ref<GameObject> _selected;
    Ref<GameObject> _pressed;
    Ref<GameObject> _dragTarget;
    glm::vec2 _pressPosition{0.0f};
    std::vector<Ref<Component>> _followers;  // following the current press
    std::vector<Ref<GameObject>> _hovered;   // the target under the pointer and its parents
};

}  // namespace jw::ui
