/*
 * Registers the spinning and the fading component with the caller's registry, one template call
 * for each type.
 */
#include "game/showcase/ShowcaseTypes.h"

#include "engine/core/ComponentRegistry.h"
#include "game/showcase/AlphaPulse.h"
#include "game/showcase/Spinner.h"

namespace jw::game {

void RegisterShowcaseTypes(ComponentRegistry& registry) {
    registry.Register<Spinner>();
    registry.Register<AlphaPulse>();
}

}  // namespace jw::game
