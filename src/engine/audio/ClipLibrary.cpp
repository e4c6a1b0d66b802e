/*
 * Finds sound files by plain name, decodes them through AudioClip::Load and keeps each clip in
 * `_clips`, so it stays in memory as long as the library does. Get reports failure by throwing;
 * Find wraps it for callers that prefer a null pointer.
 */
#include "engine/audio/ClipLibrary.h"

#include <fmt/format.h>
#include <spdlog/spdlog.h>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioError.h"
#include "engine/core/Paths.h"

namespace jw::audio {

ClipLibrary::ClipLibrary(Engine&) : ClipLibrary({Paths::GeneratedDir() / "sounds", Paths::ContentDir() / "sounds"}) {}

ClipLibrary::ClipLibrary(std::vector<std::filesystem::path> folders) : _folders(std::move(folders)) {}

std::shared_ptr<AudioClip> ClipLibrary::Get(const std::string& name) {
    if (auto it = _clips.find(name); it != _clips.end()) return it->second;
    if (name.empty() || name.find_first_of("/\\.") != std::string::npos) {
        throw AudioError(fmt::format("sound name '{}': expected a plain name such as \"merge\"", name));
    }
    std::string searched;
    for (const auto& folder : _folders) {
        // Folder order outranks extension order: a .flac in the first folder wins over a .wav in
        // the second.
        for (const char* ext : {".wav", ".ogg", ".flac"}) {
            std::filesystem::path path = folder / (name + ext);
            std::error_code ec;
            // With the error code, a missing folder counts as no match instead of throwing.
            if (std::filesystem::is_regular_file(path, ec)) {
                auto clip = AudioClip::Load(path);
                // Stored only after Load returns, so a failed load is tried again on the next
                // request.
                _clips[name] = clip;
                return clip;
            }
        }
        searched += (searched.empty() ? "" : ", ") + folder.string();
    }
    throw AudioError(fmt::format("sound '{}': no {}.wav, .ogg or .flac in {}", name, name, searched));
}

std::shared_ptr<AudioClip> ClipLibrary::Find(const std::string& name) {
    try {
        return Get(name);
    } catch (const AudioError& e) {
        spdlog::error("audio: {}", e.what());
        return nullptr;
    }
}

}  // namespace jw::audio
