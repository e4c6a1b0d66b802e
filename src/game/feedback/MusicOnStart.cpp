#include "game/feedback/MusicOnStart.h"

#include "game/feedback/AudioManager.h"
#include "game/feedback/SmoothSurroudings.h"

namespace jw::game {

void MusicOnStart::Start() {
    if (_music.empty()) return;
    // Back on the menu while its tune still plays (a reload of the menu itself): keep it going
    // rather than fade it out and start it over.
    if (auto* ambient = AudioManager::instance->GetComponent<SmoothSurroudings>();
        ambient && ambient->soundPlaying == _music)
        return;
    AudioManager::instance->SmoothSound(_music);
}

}  // namespace jw::game
