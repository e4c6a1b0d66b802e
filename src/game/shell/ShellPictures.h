#pragma once
// The switch pictures, painted in code when the game's types are registered, so no image file is
// needed: white shapes on a clear ground that the button's Image tints. Names:
// "asset:texture/shell_sound_on", "shell_sound_off", "shell_vibro_on", "shell_vibro_off", and
// "shell_home" for the way back to the menu, "shell_star" for the stars of a win.

#include <memory>
#include <string>

#include "engine/render/Texture.h"

namespace jw::assets {
class AssetRegistry;
}

namespace jw::game {

class ShellPictures {
public:
    static constexpr int kSize = 128;

    // Registers the pictures; harmless to call again.
    static void Register(assets::AssetRegistry& registry);
    // nullptr for a name that is not one of them.
    static std::shared_ptr<render::Texture> Paint(const std::string& name);
};

}  // namespace jw::game
