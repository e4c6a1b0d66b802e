#pragma once
// Makes the haptics module's components known to scene files.

namespace jw {
class ComponentRegistry;
}

namespace jw::haptics {

void RegisterHapticsTypes(ComponentRegistry& registry);

}  // namespace jw::haptics
