#include "engine/analytics/Analytics.h"

#include "AnalyticsFixture.h"
#include "TestCollector.h"

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <map>
#include <random>

#include <gtest/gtest.h>

namespace jw::analytics {
namespace {

using testing::AnalyticsFixture;
using testing::TestCollector;
using Json = nlohmann::ordered_json;

constexpr size_t kBatch = 4;

// The reporter: numbered events, a flush every third one, Update in between, as a game would. It
// tells the parent each number once that event is on the disk: after Report returns when reporting
// synchronously, after the flush has run on the writer when a background writer takes the reports.
[[noreturn]] void RunReporter(AnalyticsOptions options, int round, int ackFd, bool background) {
    storage::BackgroundWriter writer(background ? storage::BackgroundWriter::Mode::Thread
                                                : storage::BackgroundWriter::Mode::Synchronous);
    options.writer = &writer;
    Analytics analytics(options);
    for (std::int32_t n = 0;; ++n) {
        analytics.Report("tick", EventParams().Set("round", round).Set("n", n));
        const bool flush = n % 3 == 2;
        if (flush) analytics.Flush();
        if (background && flush) writer.Flush();
        if ((!background || flush) && ::write(ackFd, &n, sizeof n) != sizeof n) _exit(3);
        analytics.Update();
    }
}

// Run once with synchronous reports and once with the background writer.
class AnalyticsKill : public AnalyticsFixture, public ::testing::WithParamInterface<bool> {};

TEST_P(AnalyticsKill, EveryReportedEventIsDeliveredOnceAfterAKillAtAnyMoment) {
    const bool background = GetParam();
    const int ahead = background ? 3 : 1;  // events past the last acknowledged one that may be on disk
    TestCollector collector;
    UseCollector(collector.Url());
    AnalyticsOptions options;
    options.dataDir = dir.Path();
    options.batchSize = kBatch;
    options.retryFirst = std::chrono::milliseconds(1);

    std::mt19937 random(5403);
    // On the writer an event is acknowledged only after a flush has reached the disk, so that run gets
    // longer between kills to acknowledge as much.
    std::uniform_int_distribution<int> delayUs(0, background ? 40000 : 15000);
    std::map<std::string, int> received;  // id -> times the collector got it
    size_t requestsSeen = 0;
    int duplicates = 0;
    int roundsWithDuplicates = 0;
    const int rounds = 200;
    int lastAckTotal = 0;

    for (int round = 0; round < rounds && !HasFailure(); ++round) {
        int fds[2];
        ASSERT_EQ(::pipe(fds), 0);
        const pid_t child = ::fork();
        if (child == 0) {
            ::close(fds[0]);
            RunReporter(options, round, fds[1], background);
        }
        ::close(fds[1]);
        // Every other round waits for the reporter's first event to reach the disk before the
        // clock starts, so kills in the middle of reporting are tested however slow the machine
        // is; the other rounds kill blind, start-up included.
        std::int32_t n = -1, lastAck = -1;
        if (round % 2 == 1) {
            pollfd ready{fds[0], POLLIN, 0};
            if (::poll(&ready, 1, 20000) == 1 && ::read(fds[0], &n, sizeof n) == sizeof n) lastAck = n;
        }
        std::this_thread::sleep_for(std::chrono::microseconds(delayUs(random)));
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status)) << "round " << round << ": the reporter stopped by itself, status " << status;
        while (::read(fds[0], &n, sizeof n) == sizeof n) lastAck = n;
        ::close(fds[0]);
        lastAckTotal += lastAck + 1;

        // Restart and deliver what the killed run left.
        {
            Analytics restarted(options);
            restarted.FlushOnQuit(std::chrono::seconds(10));
            ASSERT_EQ(restarted.Stats().queued, 0u) << "round " << round;
        }

        // The daily file: whole lines, each id once, and this round's numbers 0..m with nothing missing.
        std::set<std::string> ids;
        std::vector<int> numbers;
        for (const auto& line : DayLines()) {
            ASSERT_TRUE(ids.insert(line["id"].get<std::string>()).second) << "round " << round << ": twice " << line;
            if (line["params"]["round"] == round) numbers.push_back(line["params"]["n"]);
        }
        for (size_t i = 0; i < numbers.size(); ++i) ASSERT_EQ(numbers[i], int(i)) << "round " << round;
        const int last = int(numbers.size()) - 1;
        EXPECT_TRUE(last >= lastAck && last <= lastAck + ahead)
            << "round " << round << ": delivered up to " << last << ", reported up to " << lastAck;

        // The collector: everything in the file reached it, and at most one batch of this round twice.
        const auto requests = collector.Requests();
        int roundDuplicates = 0;
        for (; requestsSeen < requests.size(); ++requestsSeen) {
            const Json body = Json::parse(requests[requestsSeen].body);
            for (const auto& event : body["events"])
                if (++received[event["id"].get<std::string>()] > 1) ++roundDuplicates;
        }
        EXPECT_LE(roundDuplicates, int(kBatch)) << "round " << round;
        duplicates += roundDuplicates;
        roundsWithDuplicates += roundDuplicates > 0;
        for (const auto& id : ids) ASSERT_TRUE(received.count(id)) << "round " << round << ": never sent " << id;
    }
    RecordProperty("events_reported", lastAckTotal);
    RecordProperty("collector_duplicates", duplicates);
    RecordProperty("rounds_with_duplicates", roundsWithDuplicates);
    // Half the rounds waited for a first event, so at least that many were reported.
    EXPECT_GT(lastAckTotal, rounds / 2) << "the reporter got going between kills";
}

INSTANTIATE_TEST_SUITE_P(Reports, AnalyticsKill, ::testing::Values(false, true),
                         [](const auto& test) { return test.param ? "OnTheWriter" : "Synchronous"; });

}  // namespace
}  // namespace jw::analytics
