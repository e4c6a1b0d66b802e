#pragma once
// Installs the audio module into an engine: the AudioSource component for scene files, and its
// clips as assets ("asset:audio/<name>", from the engine's ClipLibrary).

namespace jw {
class Engine;
}

namespace jw::audio {

void Install(Engine& engine);

}  // namespace jw::audio
