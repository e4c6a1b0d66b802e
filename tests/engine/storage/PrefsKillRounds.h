// Kills a writer process at random moments while it saves, and checks after each kill that the file
// reads back whole, with a value that was written and no older than the last save that returned.
#pragma once

#include "engine/storage/Prefs.h"

#include "TempDir.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <random>
#include <string>
#include <thread>

#include <gtest/gtest.h>

namespace jw::storage::testing {

constexpr int kFillerKeys = 40;

inline std::string FillerKey(int k) { return "filler \"" + std::to_string(k) + "\" ключ\n"; }

enum class Saving { Synchronous, Background };

// The writer: each round sets "step" and "check" to n in one batch, so any saved file has
// check == step. Once n is on the disk it tells the parent n: after the sets return when saving
// synchronously, after a flush every few rounds when a background writer saves (the rounds in
// between coalesce).
[[noreturn]] inline void RunWriter(const std::filesystem::path& dir, int ackFd, Saving saving) {
    BackgroundWriter writer(saving == Saving::Background ? BackgroundWriter::Mode::Thread
                                                         : BackgroundWriter::Mode::Synchronous);
    Prefs prefs(dir, FileOps::System(), {.writer = &writer});
    for (int k = 0; k < kFillerKeys; ++k)
        if (!prefs.HasKey(FillerKey(k)) && !prefs.SetInt(FillerKey(k), k * 1000)) _exit(2);
    for (std::int32_t n = prefs.GetInt("check", 0) + 1;; ++n) {
        {
            Prefs::Batch batch(prefs);
            if (!prefs.SetInt("step", n) || !prefs.SetInt("check", n)) _exit(2);
        }
        if (saving == Saving::Background) {
            if (n % 4 != 0) continue;
            prefs.Flush();
            if (prefs.HasUnsavedChanges()) _exit(2);
        }
        if (::write(ackFd, &n, sizeof n) != sizeof n) _exit(3);
    }
}

struct KillRoundsResult {
    int rounds = 0;
    int killedMidSave = 0;  // rounds that left a temporary behind: the kill landed inside a save
    std::int32_t lastAck = 0;
};

inline KillRoundsResult RunPrefsKillRounds(int rounds, unsigned seed, std::chrono::microseconds maxDelay,
                                           Saving saving = Saving::Synchronous) {
    TempDir dir;
    std::mt19937 random(seed);
    std::uniform_int_distribution<long> delay(0, maxDelay.count());
    KillRoundsResult result;
    for (int round = 0; round < rounds; ++round) {
        int pipeFds[2];
        if (::pipe(pipeFds) != 0) {
            ADD_FAILURE() << "pipe failed";
            return result;
        }
        const pid_t child = ::fork();
        if (child == 0) {
            ::close(pipeFds[0]);
            RunWriter(dir.Path(), pipeFds[1], saving);
        }
        ::close(pipeFds[1]);
        std::this_thread::sleep_for(std::chrono::microseconds(delay(random)));
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        if (!(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)) {
            ADD_FAILURE() << "round " << round << ": the writer stopped by itself (status " << status << ")";
            ::close(pipeFds[0]);
            return result;
        }
        std::int32_t n = 0;
        while (::read(pipeFds[0], &n, sizeof n) == sizeof n) result.lastAck = n;
        ::close(pipeFds[0]);

        const std::string listing = dir.Listing();
        if (listing.find(".tmp-") != std::string::npos) ++result.killedMidSave;

        Prefs prefs(dir.Path());
        const std::string after = dir.Listing();
        EXPECT_EQ(after.find("corrupt"), std::string::npos) << "round " << round << ": " << after;
        EXPECT_EQ(after.find(".tmp-"), std::string::npos) << "round " << round << ": " << after;
        const std::int32_t check = prefs.GetInt("check", 0);
        const std::int32_t step = prefs.GetInt("step", 0);
        // Synchronous saves are at most one round past the last acknowledged; background ones up to a flush's worth.
        const int ahead = saving == Saving::Synchronous ? 1 : 4;
        EXPECT_TRUE(check >= result.lastAck && check <= result.lastAck + ahead)
            << "round " << round << ": check " << check << " after the save of " << result.lastAck << " returned";
        EXPECT_EQ(step, check) << "round " << round << ": a batch is saved whole";
        if (check > 0) {
            for (int k = 0; k < kFillerKeys; ++k) EXPECT_EQ(prefs.GetInt(FillerKey(k), -1), k * 1000) << k;
        }
        result.lastAck = check;
        ++result.rounds;
        if (::testing::Test::HasFailure()) break;
    }
    return result;
}

}  // namespace jw::storage::testing
