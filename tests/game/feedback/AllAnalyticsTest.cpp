// The analytics reporter's event names and parameters, in order, as the service queues them.

#include <filesystem>
#include <fstream>

#include "FeedbackFixture.h"

#include "engine/analytics/Analytics.h"
#include "engine/analytics/Event.h"
#include "engine/analytics/NetworkReachability.h"
#include "engine/core/Paths.h"
#include "engine/storage/Prefs.h"
#include "game/analytics/AllAnalytics.h"

namespace jw::game::test {
namespace {

using analytics::ParamValue;

// Each test gets its own analytics service writing to its own folder, cleared preferences and an
// AllAnalytics component on a scene object. The tests call the reporter and then read the events
// back from the service's files through Reported, which covers flushed and waiting events alike.
// The service instance and the preferences are shared by the whole process, so the constructor
// resets them before the reporter exists, and the destructor takes the service away again.
class AllAnalyticsTest : public FeedbackFixture {
protected:
    AllAnalyticsTest() {
        // The counter keeps the folders of tests in one run apart. It starts again at 1 with the
        // next run, so the folder may still hold old events and has to be removed first.
        _dir = Paths::DataDir() / ("analytics-" + std::to_string(++_counter));
        std::filesystem::remove_all(_dir);
        analytics::AnalyticsOptions options;
        options.dataDir = _dir;
        analytics::Analytics::SetInstance(std::make_unique<analytics::Analytics>(options));
        storage::Prefs::Instance().DeleteAll();
        reporter = scene.CreateGameObject("Analytics")->AddComponent<AllAnalytics>();
    }
    ~AllAnalyticsTest() override { analytics::Analytics::SetInstance(nullptr); }

    // Every event reported so far, oldest first: what a flush wrote to the daily file, then what
    // still waits in the queue.
    std::vector<analytics::Event> Reported() const {
        std::vector<analytics::Event> out;
        // A file that does not exist gives no lines, so a missing queue file simply adds nothing.
        // Lines that do not parse as an event are skipped.
        auto read = [&out](const std::filesystem::path& file) {
            std::ifstream in(file);
            for (std::string line; std::getline(in, line);)
                if (auto e = analytics::Event::FromJsonLine(line)) out.push_back(*e);
        };
        // rfind with start position 0 can match only at the beginning of the name, which makes
        // this a prefix test.
        for (const auto& entry : std::filesystem::directory_iterator(_dir))
            if (entry.path().filename().string().rfind("analytics-2", 0) == 0) read(entry.path());
        read(_dir / analytics::Analytics::kQueueFile);
        return out;
    }
    using Params = std::vector<std::pair<std::string, ParamValue>>;

    // Owned by its game object in the scene; the fixture only borrows it.
    AllAnalytics* reporter = nullptr;

    std::filesystem::path _dir;

private:
    static inline int _counter = 0;
};

TEST_F(AllAnalyticsTest, EveryEventHasItsExactNameAndParametersInOrder) {
    // This saved 2 is the level_number expected in the start, restart and finish events below; the
    // 7 must turn up nowhere.
    storage::Prefs::Instance().SetInt("Global Level ID_1", 2);
    storage::Prefs::Instance().SetInt("Global Level ID_3", 7);  // another mechanic's level is not reported
    reporter->SkinBought(4);
    reporter->ShopOpened();
    reporter->SendLevelStart();
    reporter->SendLevelReStart();
    reporter->SendLevelEnd("win", true);
    reporter->SendTrapActivated("spikes");
    reporter->SendRateUs("later");
    reporter->RateUsReport("level_10", 5);

    struct Want {
        const char* name;
        Params params;
    };
    // The list follows the order of the calls above. The second argument of SendLevelEnd has no
    // parameter of its own here: level_finish carries just the number and the result.
    const std::vector<Want> want = {
        {"skin_bougnt", {{"skin_id", 4}}},
        {"shop_opened", {}},
        {"level_start", {{"level_number", 2}}},
        {"level_restart", {{"level_number", 2}}},
        {"level_finish", {{"level_number", 2}, {"result", std::string("win")}}},
        {"trap_activated", {{"trap_type", std::string("spikes")}}},
        {"rate_us", {{"result", std::string("later")}}},
        {"rate_us", {{"show_reason", std::string("level_10")}, {"rate_result", 5}}},
    };
    const auto got = Reported();
    // This has to stop the test, because the loop indexes got by the size of want and would read
    // past the end of a shorter list.
    ASSERT_EQ(got.size(), want.size());
    for (std::size_t i = 0; i < want.size(); ++i) {
        SCOPED_TRACE(want[i].name);
        EXPECT_EQ(got[i].name, want[i].name);
        // Both sides are ordered lists of pairs, so the right parameters in the wrong order fail
        // as well.
        EXPECT_EQ(got[i].params.Items(), want[i].params);
    }
}

TEST_F(AllAnalyticsTest, AFreshInstallReportsLevelOneButARestartReportsZero) {
    reporter->SendLevelStart();
    reporter->SendLevelEnd("lose", true);
    // The restart is sent last and still reports 0, so neither the start nor the end before it
    // saved a level number that the restart would pick up.
    reporter->SendLevelReStart();
    const auto got = Reported();
    ASSERT_EQ(got.size(), 3u);
    EXPECT_EQ(got[0].params.Items(), (Params{{"level_number", 1}}));
    EXPECT_EQ(got[1].params.Items(), (Params{{"level_number", 1}, {"result", std::string("lose")}}));
    EXPECT_EQ(got[2].params.Items(), (Params{{"level_number", 0}}));
}

TEST_F(AllAnalyticsTest, AdsReportsCarryTheConnectionLastAndAreFlushedAtOnce) {
    reporter->SendLevelStart();  // not flushed by itself, but leaves with the next flush
    reporter->AdsAvailableReport("rewarded", "shop", "ok");
    reporter->AdsStartedReport("rewarded", "shop", "ok");
    reporter->AdsWatchReport("rewarded", "shop", "done");
    // An empty queue shows that the level start left too, although only the ad reports ask for a
    // flush.
    EXPECT_EQ(analytics::Analytics::Instance().Stats().queued, 0u) << "everything went to the daily file";

    const auto delivered = Reported();
    ASSERT_EQ(delivered.size(), 4u);
    // The flag depends on the machine running the test, so it is asked for here instead of being
    // written down as a fixed number.
    const int connection = analytics::NetworkReachability::ConnectionFlag();
    const char* names[] = {"video_ads_available", "video_ads_started", "video_ads_watch"};
    const char* results[] = {"ok", "ok", "done"};
    for (std::size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(names[i]);
        // Index 0 holds the level start, so the ad report i is found at i + 1.
        EXPECT_EQ(delivered[i + 1].name, names[i]);
        EXPECT_EQ(delivered[i + 1].params.Items(), (Params{{"ad_type", std::string("rewarded")},
                                                           {"placement", std::string("shop")},
                                                           {"result", std::string(results[i])},
                                                           {"connection", connection}}));
    }
}

}  // namespace
}  // namespace jw::game::test
