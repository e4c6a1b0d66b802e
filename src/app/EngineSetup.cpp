#include "app/EngineSetup.h"

#include "engine/analytics/AnalyticsSystems.h"
#include "engine/assets/SceneFile.h"
#include "engine/assets/AssetRegistry.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioTypes.h"
#include "engine/audio/ClipLibrary.h"
#include "engine/haptics/HapticClip.h"
#include "engine/core/Engine.h"
#include "engine/haptics/HapticsTypes.h"
#include "engine/ui/UiTypes.h"

namespace jw::app {

void InstallEngine(Engine& engine, const EngineSetupOptions& options) {
    ComponentRegistry& registry = engine.registry();
    ui::RegisterUiTypes(registry);
    audio::RegisterAudioTypes(registry);
    haptics::RegisterHapticsTypes(registry);

    auto& assets = assets::AssetRegistry::Get();
    assets.RegisterProvider(audio::AudioClip::kAssetKind, [&engine](const std::string& name) {
        return std::static_pointer_cast<void>(engine.Service<audio::ClipLibrary>().Get(name));
    });
    assets.RegisterProvider(haptics::HapticClip::kAssetKind, [](const std::string& name) {
        return std::static_pointer_cast<void>(haptics::HapticClip::LoadNamed(name));
    });

    // Headless runs replay exactly: their sound is timed by the game's clock, never a device's.
    if (!options.audio) engine.Service<audio::AudioDevice>().Reopen({audio::AudioDevice::Options::Output::None});

    analytics::AnalyticsSystems::Install(engine);
    assets::SceneFile::Install(engine);
}

}  // namespace jw::app
