/*
 * Connects the UI to an engine in two steps: it registers the UI component types with the engine's
 * registry, then adds an overlay to the render service that records the interface through UiPass.
 */
#include "engine/ui/UiModule.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/render/RenderService.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/KeyShortcut.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiPass.h"

namespace jw::ui {

namespace {

// Lists the same types as RegisterUiTypes, so a new UI component has to be added in both places to
// be known by either route.
void RegisterTypes(ComponentRegistry& registry) {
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

}  // namespace

void Install(Engine& engine) {
    RegisterTypes(engine.registry());
    // The callback keeps a reference to the engine, which must therefore outlive the overlay. It
    // asks for the scenes on each call, so it draws what is loaded then, not what was loaded at
    // installation.
    engine.Service<render::RenderService>().AddOverlay(
        100, [&engine](render::ScreenPass& pass, render::Font* font) { UiPass::Record(engine.scenes(), pass, font); });
}

}  // namespace jw::ui
