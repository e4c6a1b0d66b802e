#pragma once
// Wires the simpler screen layer's four buttons to it when the scene starts: start plays, and the
// result buttons only return to the start screen.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Button.h"

namespace jw::game {

class CanvasScreens;

class CanvasButtons final : public Component {
    JW_COMPONENT(CanvasButtons)

public:
    void Start() override;
    void Reflect(FieldVisitor& v) override;

private:
    void StartGame();
    void RestartGame();
    void WinLoadNextLevel();

    Ref<ui::Button> _start;
    Ref<ui::Button> _restart;
    Ref<ui::Button> _win;
    Ref<ui::Button> _lose;
    Ref<CanvasScreens> _canvasScreens;
};

}  // namespace jw::game
