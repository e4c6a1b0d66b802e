/*
 * Draws an index from 0 to size - 1, so three names give 0, 1 or 2.
 */
#include "game/feedback/PlaySoundOnAnim.h"

#include "engine/core/Random.h"
#include "game/feedback/AudioManager.h"

namespace jw::game {

void PlaySoundOnAnim::PlaySound() {
    if (sound.empty()) return;
    const int i = Random::Range(0, static_cast<int>(sound.size()));
    AudioManager::instance->Play(sound.at(static_cast<std::size_t>(i)), false);
}

}  // namespace jw::game
