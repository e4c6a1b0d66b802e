/*
 * Forwards the stored preset name to the facade, which plays unknown names as LightImpact.
 */
#include "game/feedback/HapticOnAnimPreset.h"

#include "game/feedback/PlayHaptic.h"

namespace jw::game {

void HapticOnAnimPreset::PlayHapticPreset() {
    PlayHaptic& facade = *PlayHaptic::instance;
    if (facade.GateOpen()) facade.PlayHapticPreset(preset);
}

}  // namespace jw::game
