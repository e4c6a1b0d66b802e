/*
 * Registers the receiver component and a loader that turns asset names into clips.
 */
#include "engine/haptics/HapticsModule.h"

#include <memory>
#include <string>

#include "engine/assets/AssetRegistry.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/haptics/HapticClip.h"
#include "engine/haptics/HapticReceiver.h"

namespace jw::haptics {

void Install(Engine& engine) {
    engine.registry().Register<HapticReceiver>();
    assets::AssetRegistry::Get().RegisterProvider(HapticClip::kAssetKind, [](const std::string& name) {
        // The cast drops the type but shares ownership, so the clip is still destroyed as a
        // HapticClip.
        return std::static_pointer_cast<void>(HapticClip::LoadNamed(name));
    });
}

}  // namespace jw::haptics
