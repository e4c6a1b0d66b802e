#pragma once
// Every component type of the game, by name, for scene and template files.

namespace jw {
class ComponentRegistry;
}

namespace jw::game {

void RegisterGameTypes(ComponentRegistry& registry);

}  // namespace jw::game
