#pragma once
// The press area of a mechanic scene: it hands the interface layer's pointer notifications, as
// they come and without reading their data, to the scene's mover. It must be selectable (a
// Selectable beside it) so that the per-frame notification reaches it while the player holds.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/EventHandlers.h"

namespace jw::game {

class LetterMover;

class GameButton final : public Component,
                         public ui::IPointerDownHandler,
                         public ui::IPointerUpHandler,
                         public ui::IUpdateSelectedHandler {
    JW_COMPONENT(GameButton)

public:
    void OnEnable() override;
    void OnPointerDown(const ui::PointerEventData& data) override;
    void OnPointerUp(const ui::PointerEventData& data) override;
    void OnUpdateSelected(const ui::PointerEventData& data) override;

private:
    Ref<LetterMover> _letterMover;
};

}  // namespace jw::game
