/*
 * Connects the render code to two registries: component types go to the engine's own registry,
 * asset providers to the one AssetRegistry::Get() returns. A provider turns an asset name into a
 * type-erased pointer. Material names are parsed here, while shaders, fonts and textures are
 * handed to their own classes. An unknown material model gives null, but a malformed colour, or a
 * font or texture that does not load, throws with the asset name in the message.
 */
#include "engine/render/RenderModule.h"

#include <cstdlib>
#include <stdexcept>

#include "engine/assets/AssetRegistry.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/Paths.h"
#include "engine/render/Camera.h"
#include "engine/render/Font.h"
#include "engine/render/Light.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/render/TextMesh.h"
#include "engine/render/Texture.h"

namespace jw::render {

namespace {

// The base class Renderer is absent because its Collect is pure virtual, so no instance of it
// could be created.
void RegisterTypes(ComponentRegistry& registry) {
    registry.Register<MeshFilter>();
    registry.Register<MeshRenderer>();
    registry.Register<SkinnedMeshRenderer>();
    registry.Register<LineRenderer>();
    registry.Register<ParticleSystem>();
    registry.Register<TextMesh>();
    registry.Register<Camera>();
    registry.Register<Light>();
}

// Splits the name at the first underscore into a model and an optional colour. Without an
// underscore, find returns npos, substr keeps the whole name and the colour stays white.
std::shared_ptr<void> MakeMaterial(const std::string& name) {
    const auto cut = name.find('_');
    const std::string model = name.substr(0, cut);
    ShadingModel shading;
    // "gummy" is the lit jelly shading with light through the body: the letters' look.
    if (model == "jelly" || model == "gummy") shading = ShadingModel::Jelly;
    else if (model == "seethrough") shading = ShadingModel::SeeThrough;
    else if (model == "closedcell") shading = ShadingModel::ClosedCell;
    else if (model == "unlit") shading = ShadingModel::Unlit;
    else return nullptr;
    glm::vec4 color(1.0f);
    if (cut != std::string::npos) {
        const std::string hex = name.substr(cut + 1);
        // A trailing underscore with nothing after it is rejected too, as its length is 0.
        // Checking the digits first matters because strtoul would stop silently at the first bad
        // character.
        if ((hex.size() != 6 && hex.size() != 8) ||
            hex.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos) {
            throw std::invalid_argument("material '" + name + "': expected a colour as rrggbb or rrggbbaa after '_'");
        }
        const unsigned long v = std::strtoul(hex.c_str(), nullptr, 16);
        // Six digits get an opaque alpha appended: ff3355 becomes 0xff3355ff, which unpacks to
        // (1.0, 0.2, 0.333, 1.0). Eight digits already end in their alpha.
        const unsigned long rgba = hex.size() == 6 ? (v << 8) | 0xFF : v;
        color = glm::vec4((rgba >> 24) & 0xFF, (rgba >> 16) & 0xFF, (rgba >> 8) & 0xFF, rgba & 0xFF) / 255.0f;
    }
    auto material = Material::Create(shading, color, name);
    if (model == "gummy") material->SetTranslucency(1.0f);
    return material;
}

}  // namespace

void RegisterRenderAssets(assets::AssetRegistry& registry) {
    registry.RegisterProvider(Shader::kAssetKind, [](const std::string& name) -> std::shared_ptr<void> {
        // A pointer to const does not convert to shared_ptr<void>, so the const is cast away here.
        return std::const_pointer_cast<Shader>(Shader::Find(name));
    });
    registry.RegisterProvider(Material::kAssetKind, MakeMaterial);
    registry.RegisterProvider(Font::kAssetKind, [](const std::string& name) -> std::shared_ptr<void> {
        std::string path;
        // The two short names map to fixed system paths. Other names are file names that must
        // include their extension, unlike textures, where .png is added.
        if (name == "bold") path = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
        else if (name == "regular") path = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
        else path = (Paths::ContentDir() / "fonts" / name).string();
        std::string error;
        auto font = Font::Load(path, &error);
        if (!font) throw std::runtime_error("font '" + name + "': " + error);
        return font;
    });
    registry.RegisterProvider(Texture::kAssetKind, [](const std::string& name) -> std::shared_ptr<void> {
        std::string error;
        auto texture = Texture::Load((Paths::ContentDir() / "textures" / (name + ".png")).string(), &error);
        if (!texture) throw std::runtime_error("texture '" + name + "': " + error);
        return texture;
    });
}

void Install(Engine& engine) {
    RegisterTypes(engine.registry());
    RegisterRenderAssets(assets::AssetRegistry::Get());
}

}  // namespace jw::render
