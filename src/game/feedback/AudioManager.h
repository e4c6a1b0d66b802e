#pragma once
// The game's registry of named sounds. Every other component plays a sound by name through the one
// live manager, which survives scene loads and owns one audio source per registered sound.

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/tween/Routine.h"
#include "engine/ui/MethodList.h"
#include "game/feedback/Sound.h"

namespace jw::game {

class AudioManager final : public Component, public ui::INamedMethods {
    JW_COMPONENT(AudioManager)
public:
    static Ref<AudioManager> instance;

    std::vector<Sound> sounds;
    bool playerHit = false;
    bool enemyHit = false;
    bool playerHappy = false;
    bool playSurroundSound = false;

    // Unknown names are ignored; with `_isPlaying` a sound already playing is left alone.
    void Play(const std::string& name, bool _isPlaying);
    // Plays name + r for one r drawn from 0..range-1.
    void PlayRandom(int range, const std::string& name, bool _isPlaying);
    void Stop(const std::string& name);
    void Volume(const std::string& name, float volume);
    // The one by-name operation that warns about an unknown name.
    void Pitch(const std::string& name, float pitch);
    // Hands the next ambient track to the SmoothSurroudings on this object.
    void SmoothSound(const std::string& nextSound);
    void SoundsDelay(float sec);
    void SoundPlayerHit();
    void SoundEnemyHit();
    void SoundPlayerHappy();

    void Awake() override;
    void Start() override;
    void Reflect(FieldVisitor& v) override {
        v.Field("sounds", sounds);
        v.Field("playSurroundSound", playSurroundSound);
    }
    // The entry points scene events call: the throttled sounds and the temporary mute.
    void ListMethods(ui::MethodList& m) override;

private:
    Sound* Find(const std::string& name);
    tween::Routine MuteSoundsOnStart(float sec);
    tween::Routine SoundDelayPlayerHit();
    tween::Routine SoundDelayEnemyHit();
    tween::Routine SoundDelayPlayerHappy();
};

}  // namespace jw::game
