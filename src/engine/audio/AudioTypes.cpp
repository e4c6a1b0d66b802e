/*
 * Registers the audio component in a given registry, without needing a whole Engine.
 */
#include "engine/audio/AudioTypes.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/ComponentRegistry.h"

namespace jw::audio {

void RegisterAudioTypes(ComponentRegistry& registry) { registry.Register<AudioSource>(); }

}  // namespace jw::audio
