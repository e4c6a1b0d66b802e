#include "engine/analytics/Analytics.h"

#include "AnalyticsFixture.h"
#include "TestCollector.h"

#include "../storage/LogCapture.h"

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
        EXPECT_EQ(collector.RequestCount(), size_t(1 + (waitSeconds == 2 ? 0 : waitSeconds == 4 ? 1 : 2)))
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
    for (const auto& request : requests) EXPECT_EQ(Json::parse(request.body)["events"], Json::parse(requests[0].body)["events"]);
}

TEST_F(AnalyticsHttp, ARefusedBatchIsDroppedCountedAndNotSentAgain) {
    TestCollector collector;
    collector.SetStatus(400);
    UseCollector(collector.Url());
    Analytics analytics(Options());
    ReportNumbered(analytics, 0, 4);
    analytics.Flush();
    Drain(analytics);
    steadyNow += std::chrono::hours(1);
    analytics.Flush();
    Drain(analytics);
    EXPECT_EQ(collector.RequestCount(), 1u);
    EXPECT_EQ(analytics.Stats().refused, 4u);
    EXPECT_EQ(analytics.Stats().queued, 0u);
    EXPECT_EQ(DayLines().size(), 4u) << "the daily file still has them";

    collector.SetStatus(200);  // later events go through as usual
    ReportNumbered(analytics, 4, 5);
    analytics.Flush();
    Drain(analytics);
    EXPECT_EQ(Batches(collector).back(), std::vector<int>{4});
}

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

TEST(HttpOutcome, OnlyA4xxThatMeansNeverIsNotRetried) {
    using Kind = HttpOutcome::Kind;
    const std::pair<long, Kind> cases[] = {
        {200, Kind::Accepted}, {202, Kind::Accepted}, {204, Kind::Accepted}, {400, Kind::Refused},
        {401, Kind::Refused},  {404, Kind::Refused},  {413, Kind::Refused},  {408, Kind::Failed},
        {429, Kind::Failed},   {500, Kind::Failed},   {503, Kind::Failed},   {301, Kind::Failed},
        {100, Kind::Failed},   {0, Kind::Failed},
    };
    for (const auto& [status, kind] : cases) EXPECT_EQ(HttpSink::Classify(status).kind, kind) << status;
}

}  // namespace
}  // namespace jw::analytics
