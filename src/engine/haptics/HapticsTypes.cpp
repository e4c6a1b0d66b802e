/*
 * Registers the receiver component alone; no asset provider is set up here.
 */
#include "engine/haptics/HapticsTypes.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/haptics/HapticReceiver.h"

namespace jw::haptics {

void RegisterHapticsTypes(ComponentRegistry& registry) { registry.Register<HapticReceiver>(); }

}  // namespace jw::haptics
