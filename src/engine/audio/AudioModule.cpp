/*
 * Connects audio to scene loading: the component type goes into the engine's registry, and clip
 * names are resolved through the engine's ClipLibrary at each request.
 */
#include "engine/audio/AudioModule.h"

#include <memory>
#include <string>

#include "engine/assets/AssetRegistry.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/ClipLibrary.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"

namespace jw::audio {

void Install(Engine& engine) {
    engine.registry().Register<AudioSource>();
    // Captures the engine by reference, so the provider must not be called once that engine is
    // gone.
    assets::AssetRegistry::Get().RegisterProvider(AudioClip::kAssetKind, [&engine](const std::string& name) {
        return std::static_pointer_cast<void>(engine.Service<ClipLibrary>().Get(name));
    });
}

}  // namespace jw::audio
