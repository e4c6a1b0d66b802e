#pragma once
// The showcase scene's two helpers, for scene files.

namespace jw {
class ComponentRegistry;
}

namespace jw::game {

void RegisterShowcaseTypes(ComponentRegistry& registry);

}  // namespace jw::game
