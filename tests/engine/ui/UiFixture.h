#pragma once
// A portrait canvas (1080 × 1920 reference) on a 540 × 960 screen, helpers to place panels and
// drive the pointer between frames, and a probe component that writes every UI event it gets
// into a shared journal.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/input/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace jw::ui::test {

inline std::vector<std::string>& Journal() {
    static std::vector<std::string> lines;
    return lines;
}

struct UiProbe : Component, IPointerDownHandler, IPointerUpHandler, IPointerClickHandler, IUpdateSelectedHandler {
    JW_COMPONENT(UiProbe)
public:
    void OnPointerDown(const PointerEventData&) override { Note("down"); }
    void OnPointerUp(const PointerEventData&) override { Note("up"); }
    void OnPointerClick(const PointerEventData&) override { Note("click"); }
    void OnUpdateSelected(const PointerEventData&) override { Note("selected"); }
    void Note(const std::string& what) { Journal().push_back(gameObject().name() + "." + what); }
};

class UiFixture : public ::testing::Test {
protected:
    UiFixture() {
        Journal().clear();
        input::Screen::Get().SetSize(540, 960);
        canvas = scene.CreateGameObject("Canvas");
        canvas->AddComponent<RectTransform>();
        canvas->AddComponent<Canvas>();
    }

    // A child laid out by corners: anchors as fractions of the parent, offsets in canvas units.
    GameObject* Panel(const std::string& name, glm::vec2 anchorMin, glm::vec2 anchorMax, glm::vec2 offsetMin = {},
                      glm::vec2 offsetMax = {}, GameObject* parent = nullptr) {
        GameObject* go = scene.CreateGameObject(name, &(parent ? parent : canvas)->transform());
        auto* rt = go->AddComponent<RectTransform>();
        rt->SetAnchorMin(anchorMin);
        rt->SetAnchorMax(anchorMax);
        rt->SetSizeDelta({0, 0});
        rt->SetOffsetMin(offsetMin);
        rt->SetOffsetMax(offsetMax);
        return go;
    }
    // A panel with an image that catches the pointer.
    GameObject* Target(const std::string& name, glm::vec2 anchorMin, glm::vec2 anchorMax,
                       GameObject* parent = nullptr) {
        GameObject* go = Panel(name, anchorMin, anchorMax, {}, {}, parent);
        go->AddComponent<Image>();
        return go;
    }

    input::Input& in() { return input::Input::Get(); }
    EventSystem& events() { return EventSystem::Get(); }
    void Frame() { engine.Frame(1.0f / 60.0f); }
    // Each of these happens between two frames and is seen by the frame that follows.
    void Press(glm::vec2 p) {
        in().FingerDown(1, p);
        Frame();
    }
    void Move(glm::vec2 p) {
        in().FingerMoved(1, p);
        Frame();
    }
    void Release(glm::vec2 p) {
        in().FingerUp(1, p);
        Frame();
    }
    void Tap(glm::vec2 p) {
        in().FingerDown(1, p);
        in().FingerUp(1, p);
        Frame();
    }

    Engine engine;
    Scene& scene = engine.scenes().CreateScene("ui");
    GameObject* canvas = nullptr;
};

}  // namespace jw::ui::test
