#pragma once
// Clips by sound name: "merge" is merge.wav (or .ogg, .flac) in the generated sounds folder, or in
// the content's sounds folder when the game ships one. Each clip is decoded once and shared.

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"

namespace jw::audio {

class AudioClip;

class ClipLibrary : public EngineService {
public:
    // Searches GeneratedDir()/sounds, then ContentDir()/sounds.
    explicit ClipLibrary(Engine& engine);
    explicit ClipLibrary(std::vector<std::filesystem::path> folders);

    // Throws AudioError naming the folders searched when there is no such sound, or the file when
    // it cannot be decoded. A plain name only: no folders, no extension.
    std::shared_ptr<AudioClip> Get(const std::string& name);
    // The same, but logs the error and returns nullptr.
    std::shared_ptr<AudioClip> Find(const std::string& name);

    const std::vector<std::filesystem::path>& folders() const { return _folders; }

private:
    std::vector<std::filesystem::path> _folders;
    std::map<std::string, std::shared_ptr<AudioClip>> _clips;
};

}  // namespace jw::audio
