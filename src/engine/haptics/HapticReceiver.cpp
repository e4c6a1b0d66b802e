/*
 * Forwards to the engine's Haptics service, so all receivers read and change the same flag.
 */
#include "engine/haptics/HapticReceiver.h"

#include "engine/haptics/Haptics.h"

namespace jw::haptics {

bool HapticReceiver::hapticsEnabled() const { return Engine::Get().Service<Haptics>().enabled(); }

void HapticReceiver::SetHapticsEnabled(bool enabled) { Engine::Get().Service<Haptics>().SetEnabled(enabled); }

}  // namespace jw::haptics
