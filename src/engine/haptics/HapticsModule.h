#pragma once
// Installs the haptics module into an engine: the HapticReceiver component for scene files, and
// its clips as assets ("asset:haptic/<name>", read from the content folder).

namespace jw {
class Engine;
}

namespace jw::haptics {

void Install(Engine& engine);

}  // namespace jw::haptics
