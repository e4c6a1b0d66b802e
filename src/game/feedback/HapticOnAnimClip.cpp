/*
 * Plays a clip directly on the haptics service, asking the PlayHaptic facade only whether its gate
 * is open.
 */
#include "game/feedback/HapticOnAnimClip.h"

#include "engine/core/Engine.h"
#include "engine/haptics/Haptics.h"
#include "game/feedback/PlayHaptic.h"

namespace jw::game {

void HapticOnAnimClip::PlayClip(const AssetRef<haptics::HapticClip>& clip) {
    if (!PlayHaptic::instance->GateOpen() || !clip) return;
    Engine::Get().Service<haptics::Haptics>().Play(*clip.Get());
}

}  // namespace jw::game
