#pragma once
// What the audio module throws for a clip it cannot load or a sound name it cannot find; the
// message names the file and what was wrong with it.

#include <stdexcept>
#include <string>

namespace jw::audio {

class AudioError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace jw::audio
