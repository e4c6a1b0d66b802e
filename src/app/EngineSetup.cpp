#include "app/EngineSetup.h"

#include "engine/analytics/AnalyticsSystems.h"
#include "engine/assets/SceneFile.h"
#include "engine/audio/AudioTypes.h"
#include "engine/core/Engine.h"
#include "engine/haptics/HapticsTypes.h"
#include "engine/ui/UiTypes.h"

namespace jw::app {

void InstallEngine(Engine& engine, const EngineSetupOptions&) {
    ComponentRegistry& registry = engine.registry();
    ui::RegisterUiTypes(registry);
    audio::RegisterAudioTypes(registry);
    haptics::RegisterHapticsTypes(registry);

    analytics::AnalyticsSystems::Install(engine);
    assets::SceneFile::Install(engine);
}

}  // namespace jw::app
