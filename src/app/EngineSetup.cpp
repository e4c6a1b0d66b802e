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
#include "engine/glyphs/GlyphLibrary.h"
#include "engine/haptics/HapticsTypes.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/softbody/SoftBodies.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/Primitives.h"
#include "engine/render/RenderService.h"
#include "engine/render/RenderTypes.h"
#include "engine/ui/UiPass.h"
#include "engine/ui/UiTypes.h"
#include "game/GameTypes.h"
#include "game/bot/Autoplay.h"
#include "game/replay/StateParts.h"
#include "game/showcase/ShowcaseTypes.h"

namespace jw::app {
namespace {

// Meshes: the letters ("asset:mesh/glyph_A", with "asset:blueprint/glyph_A" for their soft bodies)
// and the generated shapes ("asset:mesh/box"). The letter library is built once, on the first
// letter anyone asks for.
class GlyphAssets final : public EngineService {
public:
    explicit GlyphAssets(Engine&) {}
    const glyphs::GlyphLibrary& library() {
        if (!_library) _library = std::make_unique<glyphs::GlyphLibrary>();
        return *_library;
    }

private:
    std::unique_ptr<glyphs::GlyphLibrary> _library;
};

char GlyphCharacter(const std::string& name) {
    constexpr std::string_view kPrefix = "glyph_";
    if (name.size() != kPrefix.size() + 1 || name.compare(0, kPrefix.size(), kPrefix) != 0) return 0;
    return name.back();
}

void RegisterGlyphAssets(Engine& engine, assets::AssetRegistry& assets) {
    assets.RegisterProvider(render::MeshFilter::kMeshAssetKind, [&engine](const std::string& name) -> std::shared_ptr<void> {
        const char c = GlyphCharacter(name);
        if (!c) return std::const_pointer_cast<MeshData>(render::PrimitiveMesh(name));
        auto& library = engine.Service<GlyphAssets>().library();
        if (!library.Has(c)) return nullptr;
        return std::const_pointer_cast<MeshData>(library.Mesh(c));
    });
    assets.RegisterProvider("blueprint", [&engine](const std::string& name) -> std::shared_ptr<void> {
        const char c = GlyphCharacter(name);
        auto& library = engine.Service<GlyphAssets>().library();
        if (!c || !library.Has(c)) return nullptr;
        return std::const_pointer_cast<softbody::ParticleBlueprint>(library.Blueprint(c));
    });
}

}  // namespace

void InstallEngine(Engine& engine, const EngineSetupOptions& options) {
    ComponentRegistry& registry = engine.registry();
    render::RegisterRenderTypes(registry);
    physics::RegisterPhysicsTypes(registry);
    ui::RegisterUiTypes(registry);
    game::RegisterShowcaseTypes(registry);
    game::RegisterGameTypes(registry);
    audio::RegisterAudioTypes(registry);
    haptics::RegisterHapticsTypes(registry);

    auto& assets = assets::AssetRegistry::Get();
    render::RegisterRenderAssets(assets);
    RegisterGlyphAssets(engine, assets);
    assets.RegisterProvider(audio::AudioClip::kAssetKind, [&engine](const std::string& name) {
        return std::static_pointer_cast<void>(engine.Service<audio::ClipLibrary>().Get(name));
    });
    assets.RegisterProvider(haptics::HapticClip::kAssetKind, [](const std::string& name) {
        return std::static_pointer_cast<void>(haptics::HapticClip::LoadNamed(name));
    });

    // Headless runs replay exactly: their sound is timed by the game's clock, never a device's.
    audio::AudioDevice::SetEngineOutput(options.audio ? audio::AudioDevice::Options::Output::Default
                                                      : audio::AudioDevice::Options::Output::None);

    softbody::SoftBodies::Install(engine);  // steps before the rigid bodies
    physics::Physics::Install(engine);
    analytics::AnalyticsSystems::Install(engine);
    // The UI draws over the world, into the renderer's 2D pass.
    render::RenderService::Get().AddOverlay(100, [&engine](render::ScreenPass& pass, render::Font* font) {
        ui::UiPass::Record(engine.scenes(), pass, font);
    });
    assets::SceneFile::Install(engine);
    game::RegisterStateParts(engine);
    game::Autoplay::RegisterCommands(engine);
}

}  // namespace jw::app
