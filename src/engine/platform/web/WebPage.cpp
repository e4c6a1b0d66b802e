#ifdef __EMSCRIPTEN__

#include "engine/platform/web/WebPage.h"

#include <emscripten.h>

#include <cmath>

#include "engine/input/Screen.h"

namespace jw::platform {

void WebPage::PersistData() {
    EM_ASM({
        if (Module.jwPersistData) Module.jwPersistData();
    });
}

void WebPage::SizeScreenToPage() {
    const double ratio = EM_ASM_DOUBLE({ return window.devicePixelRatio || 1; });
    const int width = EM_ASM_INT({ return Module.canvas ? Module.canvas.clientWidth : 0; });
    const int height = EM_ASM_INT({ return Module.canvas ? Module.canvas.clientHeight : 0; });
    if (width > 0 && height > 0) {
        input::Screen::Get().SetSize(static_cast<int>(width * ratio), static_cast<int>(height * ratio));
    }
    UpdateSafeArea();
}

void WebPage::UpdateSafeArea() {
    // The insets in CSS pixels as the page measured them (left, top, right, bottom), and how many
    // drawable pixels a CSS pixel is (the canvas is drawn at the page's pixel ratio).
    const double scale = EM_ASM_DOUBLE({ return window.devicePixelRatio || 1; });
    const auto inset = [scale](int side) {
        return static_cast<float>(scale *
                                  EM_ASM_DOUBLE({ return Module.jwSafeInsets ? Module.jwSafeInsets[$0] : 0; }, side));
    };
    const float left = inset(0), top = inset(1), right = inset(2), bottom = inset(3);
    input::Screen& screen = input::Screen::Get();
    if (left <= 0 && top <= 0 && right <= 0 && bottom <= 0) {
        screen.SetDeviceSafeArea(std::nullopt);
        return;
    }
    // The screen's origin is its bottom left.
    screen.SetDeviceSafeArea(input::PixelRect{std::round(left), std::round(bottom),
                                              std::round(static_cast<float>(screen.width()) - left - right),
                                              std::round(static_cast<float>(screen.height()) - top - bottom)});
}

}  // namespace jw::platform

#endif
