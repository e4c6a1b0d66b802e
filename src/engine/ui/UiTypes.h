#pragma once
// Makes the UI components known to scene files.

namespace jw {
class ComponentRegistry;
}

namespace jw::ui {

void RegisterUiTypes(ComponentRegistry& registry);

}  // namespace jw::ui
