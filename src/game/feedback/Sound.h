#pragma once
// One entry of the audio manager's registry: a name every caller plays it by, its clip and the
// starting volume, pitch and loop of the audio source made for it.

#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Ref.h"
#include "engine/core/Reflect.h"

namespace jw::game {

struct Sound {
    std::string name;
    AssetRef<audio::AudioClip> clip;
    float volume = 1.0f;  // 0..1
    float pitch = 1.0f;   // 0.1..3
    bool loop = false;
    Ref<audio::AudioSource> source;  // made at run time by the manager

    void Reflect(FieldVisitor& v) {
        v.Field("name", name);
        v.Field("clip", clip);
        v.Field("volume", volume);
        v.Field("pitch", pitch);
        v.Field("loop", loop);
    }
};

}  // namespace jw::game
