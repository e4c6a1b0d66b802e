// soundgen: renders every sound the game names into a folder of 16-bit WAV files.
//
//   soundgen --out DIR [--only NAME]... [--list]
//
// Recipes run in parallel; each file is written under a temporary name and renamed into place, so
// an interrupted build never leaves a truncated sound behind.

#include <sndfile.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "Catalog.h"

namespace fs = std::filesystem;
using namespace soundgen;

namespace {

bool WriteWav(const Track& track, const fs::path& path, std::string& error) {
    fs::path tmp = path;
    // The temporary file sits beside its target, so the rename stays within one folder. A failed
    // open or a short write returns before the rename and leaves any earlier file at the target
    // path as it was.
    tmp += ".tmp";
    SF_INFO info{};
    info.samplerate = track.rate();
    info.channels = track.channels();
    info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
    SNDFILE* f = sf_open(tmp.c_str(), SFM_WRITE, &info);
    if (!f) {
        error = sf_strerror(nullptr);
        return false;
    }
    // Without clipping, samples beyond full scale could wrap around when converted to 16-bit
    // integers and be heard as loud clicks.
    sf_command(f, SFC_SET_CLIPPING, nullptr, SF_TRUE);
    std::vector<float> data = track.Interleaved();
    sf_count_t frames = static_cast<sf_count_t>(track.frames());
    sf_count_t written = sf_writef_float(f, data.data(), frames);
    sf_close(f);
    if (written != frames) {
        error = "short write";
        return false;
    }
    std::error_code ec;
    fs::rename(tmp, path, ec);
    if (ec) {
        error = ec.message();
        return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    fs::path out;
    std::vector<std::string> only;
    bool list = false;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        // An option that needs a value but comes last fails this test and falls through to the
        // usage message with exit code 2.
        if (a == "--out" && i + 1 < argc) {
            out = argv[++i];
        } else if (a == "--only" && i + 1 < argc) {
            only.push_back(argv[++i]);
        } else if (a == "--list") {
            list = true;
        } else {
            std::fprintf(stderr, "usage: soundgen --out DIR [--only NAME]... [--list]\n");
            return 2;
        }
    }
    std::vector<Recipe> recipes = AllRecipes();
    // Listing is handled before the check for an output folder, so it works without --out and
    // shows the whole catalog whatever --only says.
    if (list) {
        for (const auto& r : recipes) std::printf("%s\n", r.name.c_str());
        return 0;
    }
    if (out.empty()) {
        std::fprintf(stderr, "soundgen: --out DIR is required\n");
        return 2;
    }
    if (!only.empty()) {
        std::erase_if(recipes,
                      [&](const Recipe& r) { return std::find(only.begin(), only.end(), r.name) == only.end(); });
    }
    std::error_code ec;
    fs::create_directories(out, ec);
    if (ec) {
        std::fprintf(stderr, "soundgen: cannot create %s: %s\n", out.c_str(), ec.message().c_str());
        return 1;
    }

    // The long loops are the slow ones; they come last in the catalog, so hand them out first.
    std::reverse(recipes.begin(), recipes.end());
    std::atomic<std::size_t> next{0};
    std::atomic<bool> failed{false};
    std::mutex printLock;
    auto worker = [&] {
        // The atomic increment hands each index to exactly one worker, so no lock is needed around
        // the list. A worker that finishes early simply takes the next recipe, and stops once the
        // index passes the end.
        for (std::size_t i = next++; i < recipes.size(); i = next++) {
            auto start = std::chrono::steady_clock::now();
            // Several recipes are built at the same time, so a recipe must not change state that
            // it shares with another.
            Track t = recipes[i].make();
            fs::path path = out / (recipes[i].name + ".wav");
            std::string error;
            bool ok = WriteWav(t, path, error);
            double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
            // Taken only after rendering and writing, so the threads wait for each other just to
            // print.
            std::lock_guard lock(printLock);
            if (!ok) {
                std::fprintf(stderr, "soundgen: %s: %s\n", path.c_str(), error.c_str());
                failed = true;
            } else if (std::getenv("SOUNDGEN_VERBOSE")) {
                std::printf("%-20s %6.2f s  %d ch  %5.0f ms\n", recipes[i].name.c_str(), t.seconds(), t.channels(), ms);
            }
        }
    };
    // hardware_concurrency may return 0 when the count is unknown; the lower bound still gives one
    // worker.
    unsigned n = std::clamp(std::thread::hardware_concurrency(), 1u, 8u);
    std::vector<std::thread> threads;
    for (unsigned i = 0; i < n; ++i) threads.emplace_back(worker);
    for (auto& th : threads) th.join();
    // Read after every join, so it covers all recipes: one failure sets the exit code but doesn't
    // stop the rest from being rendered.
    return failed ? 1 : 0;
}
