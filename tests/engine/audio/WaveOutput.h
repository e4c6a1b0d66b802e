#pragma once
// OpenAL Soft's wave-file output, for tests that listen to what was played. OpenAL Soft reads its
// configuration once, at the first call a process makes, so a test program holds one of these as a
// global: it is set up before main, and every device the program opens writes to `file`.

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace jw::audio::test {

struct WaveOutput {
    std::filesystem::path dir;
    std::filesystem::path file;

    // `name` makes the scratch folder's name ("jw-audio-wave" → /tmp/jw-audio-wave-<pid>).
    explicit WaveOutput(const std::string& name)
        : dir(std::filesystem::temp_directory_path() / (name + "-" + std::to_string(::getpid()))),
          file(dir / "out.wav") {
        std::filesystem::create_directories(dir);
        const std::filesystem::path conf = dir / "alsoft.conf";
        std::ofstream(conf) << "[general]\ndrivers = wave\nfrequency = 44100\nchannels = stereo\nperiod_size = 512\n"
                               "output-limiter = false\ndither = false\nhrtf = false\n[wave]\nfile = "
                            << file.string() << "\n";
        ::setenv("ALSOFT_CONF", conf.c_str(), 1);
    }
    ~WaveOutput() {
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
    WaveOutput(const WaveOutput&) = delete;
    WaveOutput& operator=(const WaveOutput&) = delete;
};

}  // namespace jw::audio::test
