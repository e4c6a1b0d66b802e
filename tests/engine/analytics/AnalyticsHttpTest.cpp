#include "engine/analytics/Analytics.h"

#include "AnalyticsFixture.h"
#include "TestCollector.h"

#include "../storage/LogCapture.h"

#include <algorithm>
#include <set>

#include <gtest/gtest.h>

namespace jw::analytics {
namespace {

using testing::AnalyticsFixture;
using testing::TestCollector;
using Json = nlohmann::ordered_json;

class AnalyticsHttp : public AnalyticsFixture {
protected:
    // The events of every request the collector got, in order.
    static std::vector<std::vector<int>> Batches(const TestCollector& collector) {
        std::vector<std::vector<int>> batches;
        for (const auto& request : collector.Requests()) {
            std::vector<int> batch;
            const Json body = Json::parse(request.body);
            for (const auto& event : body["events"]) batch.push_back(event["params"]["i"]);
            batches.push_back(batch);
        }
        return batches;
    }

    static void ReportNumbered(Analytics& analytics, int from, int to) {
        for (int i = from; i < to; ++i) analytics.Report("tick", EventParams().Set("i", i));
    }
};

TEST_F(AnalyticsHttp, ACollectorThatIsUpGetsEveryEventInOrderedBatches) {
    TestCollector collector;
    UseCollector(collector.Url());
    auto options = Options();
    options.batchSize = 50;
    Analytics analytics(options);
    ASSERT_TRUE(analytics.HasCollector());
    ReportNumbered(analytics, 0, 120);
    analytics.Flush();
    while (analytics.Sending()) Drain(analytics);

    const auto batches = Batches(collector);
    ASSERT_EQ(batches.size(), 3u);
    EXPECT_EQ(batches[0].size(), 50u);
    EXPECT_EQ(batches[1].size(), 50u);
    EXPECT_EQ(batches[2].size(), 20u);
    int expected = 0;
    for (const auto& batch : batches)
        for (int i : batch) EXPECT_EQ(i, expected++);

    const auto request = collector.Requests()[0];
    EXPECT_EQ(request.head.rfind("POST /collect HTTP/1.1", 0), 0u) << request.head;
    EXPECT_NE(request.head.find("Content-Type: application/json"), std::string::npos) << request.head;
    const Json body = Json::parse(request.body);
    EXPECT_EQ(body["dropped"], 0);
    EXPECT_EQ(body["events"][0]["name"], "tick");
    EXPECT_EQ(body["events"][0]["id"].get<std::string>().size(), 32u);

    EXPECT_EQ(analytics.Stats().sent, 120u);
    EXPECT_EQ(analytics.Stats().queued, 0u);
    EXPECT_EQ(DayLines().size(), 120u) << "the daily file gets them too";
}

TEST_F(AnalyticsHttp, TheSessionsCollectorIsUsedInsteadOfTheOneTheSettingsFileNames) {
    TestCollector named, session;
    UseCollector(named.Url());
    auto options = Options();
    options.collector = CollectorSettings::FromUrl(session.Url());
    ASSERT_TRUE(options.collector);
    Analytics analytics(options);
    ReportNumbered(analytics, 0, 3);
    analytics.Flush();
    Drain(analytics);
    EXPECT_EQ(Batches(session).size(), 1u);
    EXPECT_TRUE(named.Requests().empty());
}

TEST_F(AnalyticsHttp, AFailingCollectorIsRetriedWithGrowingWaitsUntilItTakesTheBatch) {
    TestCollector collector;
    collector.SetStatus(500);
    UseCollector(collector.Url());
    Analytics analytics(Options());
    ReportNumbered(analytics, 0, 3);
    analytics.Flush();
    Drain(analytics);
    ASSERT_EQ(collector.RequestCount(), 1u);
    EXPECT_EQ(analytics.Stats().sendFailures, 1);
    EXPECT_EQ(analytics.Stats().queued, 3u) << "nothing leaves the queue the collector did not take";
    EXPECT_EQ(DayLines().size(), 3u);

    // 2 s, then 4 s, then 8 s: nothing is sent before each wait is over, flushes included.
    for (const int waitSeconds : {2, 4, 8}) {
        steadyNow += std::chrono::seconds(waitSeconds) - std::chrono::milliseconds(100);
        analytics.Flush();
        Drain(analytics);
        EXPECT_EQ(collector.RequestCount(), size_t(1 + (waitSeconds == 2   ? 0
                                                        : waitSeconds == 4 ? 1
                                                                           : 2)))
            << "sent early, before the " << waitSeconds << " s wait";
        steadyNow += std::chrono::milliseconds(100);
        Drain(analytics);
        Drain(analytics);
    }
    EXPECT_EQ(collector.RequestCount(), 4u);
    EXPECT_EQ(analytics.Stats().sendFailures, 4);

    collector.SetStatus(200);
    steadyNow += std::chrono::seconds(16);
    Drain(analytics);
    Drain(analytics);
    EXPECT_EQ(collector.RequestCount(), 5u);
    EXPECT_EQ(analytics.Stats().queued, 0u);
    EXPECT_EQ(analytics.Stats().sendFailures, 0);
    EXPECT_EQ(DayLines().size(), 3u) << "retries never write the daily file twice";
    // Every attempt carried the same events with the same ids.
    const auto requests = collector.Requests();
    for (const auto& request : requests)
        EXPECT_EQ(Json::parse(request.body)["events"], Json::parse(requests[0].body)["events"]);
}

// One collector answer per run, each in a fresh data folder.
class AnalyticsHttpAnswer : public AnalyticsHttp, public ::testing::WithParamInterface<int> {};
class BadDataAnswer : public AnalyticsHttpAnswer {};
class WrongDoorAnswer : public AnalyticsHttpAnswer {};

TEST_P(BadDataAnswer, OnlyTheEventTheCollectorRejectsIsDropped) {
    const int status = GetParam();
    {
        TestCollector collector;
        collector.SetJudge([status](const std::string& text) {
            const Json body = Json::parse(text);
            for (const auto& event : body["events"])
                if (event["params"]["i"] == 6) return status;
            return 200;
        });
        UseCollector(collector.Url());
        Analytics analytics(Options());
        ReportNumbered(analytics, 0, 10);
        analytics.FlushOnQuit(std::chrono::seconds(10));
        EXPECT_EQ(analytics.Stats().refused, 1u);
        EXPECT_EQ(analytics.Stats().sent, 9u);
        EXPECT_EQ(analytics.Stats().queued, 0u);
        std::set<int> accepted;
        for (const auto& batch : Batches(collector))
            if (std::find(batch.begin(), batch.end(), 6) == batch.end()) accepted.insert(batch.begin(), batch.end());
        EXPECT_EQ(accepted, (std::set<int>{0, 1, 2, 3, 4, 5, 7, 8, 9}));
        EXPECT_EQ(DayLines().size(), 10u) << "the daily file still has every event";

        // Later events go in whole batches again.
        const size_t before = collector.RequestCount();
        ReportNumbered(analytics, 10, 14);
        analytics.FlushOnQuit(std::chrono::seconds(10));
        EXPECT_EQ(collector.RequestCount(), before + 1);
        EXPECT_EQ(Batches(collector).back(), (std::vector<int>{10, 11, 12, 13}));
    }
}

TEST_P(WrongDoorAnswer, KeepsEveryEventQueuedForWhenTheCollectorTakesThem) {
    const int status = GetParam();
    {
        TestCollector collector;
        collector.SetStatus(status);
        UseCollector(collector.Url());
        {
            Analytics analytics(Options());
            ReportNumbered(analytics, 0, 4);
            analytics.Flush();
            Drain(analytics);
            EXPECT_EQ(analytics.Stats().refused, 0u);
            EXPECT_EQ(analytics.Stats().queued, 4u);
            EXPECT_EQ(analytics.Stats().sendFailures, 1) << "retried with backoff";
        }
        collector.SetStatus(200);  // the address is put right, the portal let through
        Analytics analytics(Options());
        analytics.Flush();
        Drain(analytics);
        EXPECT_EQ(Batches(collector).back(), (std::vector<int>{0, 1, 2, 3}));
        EXPECT_EQ(analytics.Stats().queued, 0u);
    }
}

INSTANTIATE_TEST_SUITE_P(Analytics, BadDataAnswer, ::testing::Values(400, 413, 422));
// A wrong address (404, 405) and a captive portal or an expired key (401, 403).
INSTANTIATE_TEST_SUITE_P(Analytics, WrongDoorAnswer, ::testing::Values(404, 405, 401, 403));

TEST_F(AnalyticsHttp, ACollectorThatIsDownKeepsEventsQueuedAcrossARestartUntilItComesUp) {
    const int port = TestCollector::FreePort();
    UseCollector("http://127.0.0.1:" + std::to_string(port) + "/collect");
    {
        Analytics analytics(Options());
        ReportNumbered(analytics, 0, 5);
        analytics.Flush();
        Drain(analytics);
        EXPECT_EQ(analytics.Stats().sendFailures, 1);
        analytics.FlushOnQuit(std::chrono::milliseconds(500));
        EXPECT_EQ(analytics.Stats().queued, 5u);
    }
    TestCollector collector(port);
    ASSERT_EQ(collector.Port(), port);
    Analytics analytics(Options());
    EXPECT_EQ(analytics.Stats().queued, 5u);
    analytics.Flush();
    Drain(analytics);
    ASSERT_EQ(Batches(collector), (std::vector<std::vector<int>>{{0, 1, 2, 3, 4}}));
    EXPECT_EQ(analytics.Stats().queued, 0u);
    EXPECT_EQ(DayLines().size(), 5u);
}

TEST_F(AnalyticsHttp, QuitSendsWhatIsQueuedWithoutWaitingForTheBackoff) {
    TestCollector collector;
    collector.SetStatus(503);
    UseCollector(collector.Url());
    Analytics analytics(Options());
    ReportNumbered(analytics, 0, 2);
    analytics.Flush();
    Drain(analytics);
    collector.SetStatus(200);
    analytics.FlushOnQuit();
    EXPECT_EQ(collector.RequestCount(), 2u);
    EXPECT_EQ(analytics.Stats().queued, 0u);
}

TEST_F(AnalyticsHttp, TheCapDropsTheOldestWhileTheCollectorIsDownAndTheBatchSaysHowMany) {
    const int port = TestCollector::FreePort();
    UseCollector("http://127.0.0.1:" + std::to_string(port) + "/collect");
    auto options = Options();
    options.queueCap = 10;
    Analytics analytics(options);
    ReportNumbered(analytics, 0, 25);
    analytics.Flush();
    Drain(analytics);
    EXPECT_EQ(analytics.Stats().queued, 10u);
    EXPECT_EQ(analytics.Stats().dropped, 15u);

    TestCollector collector(port);
    steadyNow += std::chrono::seconds(3);
    Drain(analytics);
    ASSERT_EQ(collector.RequestCount(), 1u);
    const Json body = Json::parse(collector.Requests()[0].body);
    EXPECT_EQ(body["dropped"], 15);
    EXPECT_EQ(Batches(collector)[0].front(), 15);
    EXPECT_EQ(Batches(collector)[0].back(), 24);
}

TEST_F(AnalyticsHttp, TheDropCountSurvivesARestartUntilACollectorHasBeenToldIt) {
    const int port = TestCollector::FreePort();
    UseCollector("http://127.0.0.1:" + std::to_string(port) + "/collect");
    auto options = Options();
    options.queueCap = 10;
    {
        Analytics analytics(options);
        ReportNumbered(analytics, 0, 25);
    }
    TestCollector collector(port);
    {
        Analytics analytics(options);
        EXPECT_EQ(analytics.Stats().dropped, 15u);
        analytics.FlushOnQuit(std::chrono::seconds(10));
        ASSERT_EQ(collector.RequestCount(), 1u);
        EXPECT_EQ(Json::parse(collector.Requests()[0].body)["dropped"], 15);
        EXPECT_EQ(analytics.Stats().dropped, 0u);
    }
    Analytics analytics(options);
    ReportNumbered(analytics, 25, 26);
    analytics.FlushOnQuit(std::chrono::seconds(10));
    ASSERT_EQ(collector.RequestCount(), 2u);
    EXPECT_EQ(Json::parse(collector.Requests()[1].body)["dropped"], 0) << "told once, not again";
}

TEST_F(AnalyticsHttp, TheScheduleFlushesOnItsOwnAndSecretsInTheUrlNeverReachTheLog) {
    TestCollector collector;
    collector.SetStatus(500);
    UseCollector("http://user:hunter2@127.0.0.1:" + std::to_string(collector.Port()) + "/collect?key=sekrit#frag");
    storage::testing::LogCapture log;
    auto options = Options();
    options.flushInterval = std::chrono::seconds(30);
    Analytics analytics(options);
    analytics.Report("level_start", EventParams().Set("level_number", 1));
    Drain(analytics);
    EXPECT_EQ(collector.RequestCount(), 0u) << "not before the schedule";
    steadyNow += std::chrono::seconds(30);
    Drain(analytics);
    ASSERT_EQ(collector.RequestCount(), 1u);
    EXPECT_NE(collector.Requests()[0].head.find("/collect?key=sekrit"), std::string::npos);

    bool namedCollector = false;
    for (auto level : {spdlog::level::debug, spdlog::level::info, spdlog::level::warn, spdlog::level::err}) {
        for (const auto& line : log.At(level)) {
            EXPECT_EQ(line.text.find("hunter2"), std::string::npos) << line.text;
            EXPECT_EQ(line.text.find("sekrit"), std::string::npos) << line.text;
            namedCollector |= line.text.find("http://127.0.0.1:" + std::to_string(collector.Port()) + "/collect") !=
                              std::string::npos;
        }
    }
    EXPECT_TRUE(namedCollector) << "the log still says which collector";
}

TEST(HttpOutcome, OnlyARefusalOfTheDataItselfIsNotRetried) {
    using Kind = HttpOutcome::Kind;
    const std::pair<long, Kind> cases[] = {
        {200, Kind::Accepted}, {202, Kind::Accepted}, {204, Kind::Accepted}, {400, Kind::Refused}, {413, Kind::Refused},
        {422, Kind::Refused},  {401, Kind::Failed},   {403, Kind::Failed},   {404, Kind::Failed},  {408, Kind::Failed},
        {410, Kind::Failed},   {429, Kind::Failed},   {500, Kind::Failed},   {503, Kind::Failed},  {301, Kind::Failed},
        {100, Kind::Failed},   {0, Kind::Failed},
    };
    for (const auto& [status, kind] : cases) EXPECT_EQ(HttpSink::Classify(status).kind, kind) << status;
}

}  // namespace
}  // namespace jw::analytics
