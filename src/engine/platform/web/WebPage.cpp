#ifdef __EMSCRIPTEN__

#include "engine/platform/web/WebPage.h"

#include <emscripten.h>

#include "engine/input/Screen.h"

namespace jw::platform {

void WebPage::PersistData() {
    EM_ASM({
        if (Module.jwPersistData) Module.jwPersistData();
    });
}

void WebPage::UpdateSafeArea() {
    // The insets in drawable pixels, as the page measured them: left, top, right, bottom.
    const int left = EM_ASM_INT({ return Module.jwSafeInsets ? Module.jwSafeInsets[0] : 0; });
    const int top = EM_ASM_INT({ return Module.jwSafeInsets ? Module.jwSafeInsets[1] : 0; });
    const int right = EM_ASM_INT({ return Module.jwSafeInsets ? Module.jwSafeInsets[2] : 0; });
    const int bottom = EM_ASM_INT({ return Module.jwSafeInsets ? Module.jwSafeInsets[3] : 0; });
    input::Screen& screen = input::Screen::Get();
    if (left == 0 && top == 0 && right == 0 && bottom == 0) {
        screen.SetDeviceSafeArea(std::nullopt);
        return;
    }
    // The screen's origin is its bottom left.
    screen.SetDeviceSafeArea(input::PixelRect{static_cast<float>(left), static_cast<float>(bottom),
                                              static_cast<float>(screen.width() - left - right),
                                              static_cast<float>(screen.height() - top - bottom)});
}

}  // namespace jw::platform

#endif
