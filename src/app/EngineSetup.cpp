#include "app/EngineSetup.h"

#include "engine/analytics/AnalyticsModule.h"
#include "engine/assets/AssetRegistry.h"
#include "engine/assets/AssetsModule.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioModule.h"
#include "engine/core/Engine.h"
#include "engine/glyphs/GlyphLibrary.h"
#include "engine/haptics/HapticsModule.h"
#include "engine/physics/PhysicsModule.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/Primitives.h"
#include "engine/render/RenderModule.h"
#include "engine/softbody/ParticleBlueprint.h"
#include "engine/softbody/SoftBodyModule.h"
#include "engine/softbody/SoftBodySolver.h"
#include "engine/ui/UiModule.h"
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
    assets.RegisterProvider(render::MeshFilter::kMeshAssetKind,
                            [&engine](const std::string& name) -> std::shared_ptr<void> {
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
    // Each module adds its component types, asset kinds and systems; the systems run by their
    // order numbers, so the order here only matters where two modules touch the same thing.
    game::RegisterShowcaseTypes(engine.registry());
    game::RegisterGameTypes(engine.registry());
    audio::Install(engine);
    haptics::Install(engine);
    render::Install(engine);
    RegisterGlyphAssets(engine, assets::AssetRegistry::Get());

    // Headless runs replay exactly: their sound is timed by the game's clock, never a device's.
    audio::AudioDevice::SetEngineOutput(options.audio ? audio::AudioDevice::Options::Output::Default
                                                      : audio::AudioDevice::Options::Output::None);

    softbody::Install(engine);  // steps before the rigid bodies
    softbody::SoftBodySolver::SetThreads(options.solverThreads);
    physics::Install(engine);
    analytics::Install(engine);
    ui::Install(engine);  // draws over the world
    assets::Install(engine);
    game::RegisterStateParts(engine);
    game::Autoplay::RegisterCommands(engine);
}

}  // namespace jw::app
