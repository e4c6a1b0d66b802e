/*
 * Registers the UI component types with a registry and nothing more. It needs no engine or
 * renderer, unlike Install, which also sets up drawing, so it suits code that only has to know the
 * types.
 */
#include "engine/ui/UiTypes.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/KeyShortcut.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"

namespace jw::ui {

void RegisterUiTypes(ComponentRegistry& registry) {
    registry.Register<RectTransform>();
    registry.Register<Canvas>();
    registry.Register<CanvasGroup>();
    registry.Register<Image>();
    registry.Register<Text>();
    registry.Register<Selectable>();
    registry.Register<Button>();
    registry.Register<Joystick>();
    registry.Register<KeyShortcut>();
}

}  // namespace jw::ui
