#pragma once
// Makes the audio module's components known to scene files.

namespace jw {
class ComponentRegistry;
}

namespace jw::audio {

void RegisterAudioTypes(ComponentRegistry& registry);

}  // namespace jw::audio
