#include "engine/analytics/Analytics.h"
#include "engine/analytics/AnalyticsModule.h"
#include "engine/core/Engine.h"

#include "AnalyticsFixture.h"

#include "../storage/FaultyFileOps.h"
#include "../storage/GatedFileOps.h"
#include "../storage/LogCapture.h"

#include <sys/stat.h>

#include <set>

#include <gtest/gtest.h>

namespace jw::analytics {
namespace {

using testing::AnalyticsFixture;
using testing::Dec23;
using testing::ReadText;
using testing::WriteText;
using Json = nlohmann::ordered_json;

class AnalyticsFiles : public AnalyticsFixture {};

TEST_F(AnalyticsFiles, ParametersKeepTheirOrderAndTypesInTheDailyFile) {
    {
        Analytics analytics(Options());
        EventParams params;
        params.Set("level_number", 2).Set("result", "win").Set("note", nullptr).Set("zeta", std::string("z"));
        params.Set("level_number", 3);  // set again: new value, same place
        analytics.Report("level_finish", params);
        analytics.Report("shop_opened");
        analytics.Report("skin_bougnt", EventParams().Set("skin_id", -7));
        analytics.Flush();
    }
    const auto lines = DayLines();
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0]["name"], "level_finish");
    EXPECT_EQ(lines[0]["params"].dump(), R"({"level_number":3,"result":"win","note":null,"zeta":"z"})");
    EXPECT_TRUE(lines[0]["params"]["level_number"].is_number_integer());
    EXPECT_EQ(lines[1]["name"], "shop_opened");
    EXPECT_EQ(lines[1]["params"].dump(), "{}");
    EXPECT_EQ(lines[2]["params"].dump(), R"({"skin_id":-7})");
    EXPECT_EQ(lines[0]["time"], "2026-12-23T05:15:00.000Z");
    std::set<std::string> ids;
    for (const auto& line : lines) {
        const std::string id = line["id"];
        EXPECT_EQ(id.size(), 32u);
        EXPECT_EQ(id.find_first_not_of("0123456789abcdef"), std::string::npos) << id;
        ids.insert(id);
    }
    EXPECT_EQ(ids.size(), 3u);
    EXPECT_TRUE(std::filesystem::exists(dir / "analytics-2026-12-23.jsonl"));
    EXPECT_EQ(ReadText(dir / "analytics-queue.jsonl"), "") << "delivered events leave the queue";
}

TEST_F(AnalyticsFiles, AnyTextSurvivesTheQueueAndTheFile) {
    const std::vector<std::string> texts = {"",          "quote \" and \\ backslash",    "line\nbreak",
                                            "Уровень 🍓", std::string("nul\0inside", 10), "{\"forged\":1}"};
    {
        Analytics analytics(Options());
        for (const auto& text : texts) analytics.Report(text, EventParams().Set(text, text));
        analytics.Report("bad utf-8", EventParams().Set("p", std::string("a\xff"
                                                                         "b")));
    }
    Analytics analytics(Options());  // read back from the queue file
    analytics.Flush();
    const auto lines = DayLines();
    ASSERT_EQ(lines.size(), texts.size() + 1);
    for (size_t i = 0; i < texts.size(); ++i) {
        EXPECT_EQ(lines[i]["name"], texts[i]);
        EXPECT_EQ(lines[i]["params"][texts[i]], texts[i]);
    }
    EXPECT_EQ(lines.back()["params"]["p"],
              "a\xef\xbf\xbd"
              "b")
        << "bad bytes become U+FFFD, the event is kept";
}

TEST_F(AnalyticsFiles, EachEventGoesToTheFileOfTheDayItWasReported) {
    Analytics analytics(Options());
    wallNow = Dec23() + std::chrono::hours(18) + std::chrono::minutes(44);  // 23:59 UTC
    analytics.Report("late");
    wallNow += std::chrono::minutes(2);
    analytics.Report("early");
    analytics.Flush();
    EXPECT_NE(ReadText(dir / "analytics-2026-12-23.jsonl").find("\"late\""), std::string::npos);
    EXPECT_NE(ReadText(dir / "analytics-2026-12-24.jsonl").find("\"early\""), std::string::npos);
    EXPECT_EQ(ReadText(dir / "analytics-2026-12-23.jsonl").find("\"early\""), std::string::npos);
}

TEST_F(AnalyticsFiles, AnEventAlreadyInTheFileIsNotWrittenTwiceAndATornLineIsCut) {
    // A crash after the daily file took the events and before the queue was trimmed, and a later
    // crash in the middle of writing the next line.
    {
        Analytics analytics(Options());
        analytics.Report("first");
        analytics.Report("second");
    }
    const std::string queue = ReadText(dir / "analytics-queue.jsonl");
    const std::string firstLine = queue.substr(0, queue.find('\n') + 1);
    const std::string secondLine = queue.substr(firstLine.size());
    WriteText(dir / "analytics-2026-12-23.jsonl", firstLine + secondLine.substr(0, 20));
    {
        Analytics analytics(Options());
        analytics.Flush();
    }
    const auto lines = DayLines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0]["name"], "first");
    EXPECT_EQ(lines[1]["name"], "second");
}

TEST_F(AnalyticsFiles, AQueueCutShortByAKillKeepsEveryWholeEvent) {
    {
        Analytics analytics(Options());
        analytics.Report("a");
        analytics.Report("b");
    }
    const std::string queue = ReadText(dir / "analytics-queue.jsonl");
    WriteText(dir / "analytics-queue.jsonl", queue + queue.substr(0, 30));  // a torn third line
    Analytics analytics(Options());
    EXPECT_EQ(analytics.Stats().queued, 2u);
    analytics.Report("c");  // starts on a line of its own
    analytics.Flush();
    const auto lines = DayLines();
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[2]["name"], "c");
    for (const auto& e : std::filesystem::directory_iterator(dir.Path()))
        EXPECT_EQ(e.path().filename().string().find("corrupt"), std::string::npos) << "a torn tail is not damage";
}

TEST_F(AnalyticsFiles, ALineThatIsNotAnEventIsSetAsideWithTheQueueAndTheRestKept) {
    {
        Analytics analytics(Options());
        analytics.Report("a");
    }
    const std::string good = ReadText(dir / "analytics-queue.jsonl");
    WriteText(dir / "analytics-queue.jsonl", "{\"not\": \"an event\"}\n" + good);
    Analytics analytics(Options());
    EXPECT_EQ(analytics.Stats().queued, 1u);
    int aside = 0;
    for (const auto& e : std::filesystem::directory_iterator(dir.Path()))
        aside += e.path().filename().string().rfind("analytics-queue.jsonl.corrupt-", 0) == 0;
    EXPECT_EQ(aside, 1);
}

TEST_F(AnalyticsFiles, TheCapDropsTheOldestAndCountsThem) {
    auto options = Options();
    options.queueCap = 5;
    {
        Analytics analytics(options);
        for (int i = 0; i < 8; ++i) analytics.Report("e", EventParams().Set("i", i));
        EXPECT_EQ(analytics.Stats().queued, 5u);
        EXPECT_EQ(analytics.Stats().dropped, 3u);
    }
    Analytics analytics(options);
    EXPECT_EQ(analytics.Stats().queued, 5u) << "the file holds the capped queue";
    analytics.Flush();
    const auto lines = DayLines();
    ASSERT_EQ(lines.size(), 5u);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(lines[i]["params"]["i"], i + 3);
}

TEST_F(AnalyticsFiles, AFullDiskKeepsEventsQueuedUntilItTakesThemAgain) {
    storage::testing::FaultyFileOps ops;
    auto options = Options();
    options.fileOps = &ops;
    Analytics analytics(options);
    analytics.Report("before");
    ops.failAt = storage::testing::SaveStep::Write;
    analytics.Report("while full");  // not in the queue file; kept in memory
    analytics.Flush();               // the daily file cannot take it either
    EXPECT_EQ(analytics.Stats().queued, 2u);
    EXPECT_TRUE(DayLines().empty());
    ops.Heal();
    analytics.Report("after");
    analytics.Flush();
    const auto lines = DayLines();
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[1]["name"], "while full");
    EXPECT_EQ(analytics.Stats().queued, 0u);
}

TEST_F(AnalyticsFiles, ASecondProcessOnTheSameFolderLeavesTheQueueFileAlone) {
    Analytics owner(Options());
    owner.Report("owner's");
    Analytics second(Options());
    second.Report("second's");
    EXPECT_EQ(ReadText(dir / "analytics-queue.jsonl").find("second's"), std::string::npos);
    second.Flush();
    owner.Flush();
    EXPECT_EQ(DayLines().size(), 2u);
}

TEST_F(AnalyticsFiles, ADataFolderThatCannotBeUsedCostsTheEventsNotTheGame) {
    WriteText(dir / "not a folder", "x");
    auto options = Options();
    options.dataDir = dir / "not a folder";
    Analytics analytics(options);
    analytics.Report("level_start", EventParams().Set("level_number", 1));
    analytics.Flush();
    analytics.FlushOnQuit();
    EXPECT_EQ(analytics.Stats().queued, 1u) << "kept in memory while nothing takes it";
}

TEST_F(AnalyticsFiles, ATimeTheClockCannotHoldIsRefusedWithAWarningNotFiledInAnotherCentury) {
    {
        Analytics analytics(Options());
        analytics.Report("good");
    }
    const std::string good = ReadText(dir / "analytics-queue.jsonl");
    std::string future = good;
    const size_t at = future.find("2026-12-23T");
    ASSERT_NE(at, std::string::npos);
    future.replace(at, 4, "6026");
    future.replace(future.find("\"id\":\"") + 6, 1, future[future.find("\"id\":\"") + 6] == 'a' ? "b" : "a");
    std::string past = good;
    past.replace(at, 4, "1500");
    past.replace(past.find("\"id\":\"") + 6, 1, past[past.find("\"id\":\"") + 6] == 'c' ? "d" : "c");
    WriteText(dir / "analytics-queue.jsonl", good + future + past);

    storage::testing::LogCapture log;
    Analytics analytics(Options());
    EXPECT_EQ(analytics.Stats().queued, 1u);
    const auto warnings = log.At(spdlog::level::warn);
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].text.find("field 'time'"), std::string::npos) << warnings[0].text;
    EXPECT_NE(warnings[0].text.find("6026"), std::string::npos) << warnings[0].text;
    analytics.Flush();
    for (const auto& e : std::filesystem::directory_iterator(dir.Path()))
        EXPECT_EQ(e.path().filename().string().find("analytics-19"), std::string::npos) << "filed under another year";
}

TEST_F(AnalyticsFiles, AFifoInPlaceOfItsFilesNeverHangsTheStart) {
    for (const char* name : {"analytics-queue.jsonl", "analytics.json"}) {
        SCOPED_TRACE(name);
        std::filesystem::remove_all(dir / name);
        ASSERT_EQ(::mkfifo((dir / name).c_str(), 0644), 0);
        Analytics analytics(Options());  // a blocking open would wait here for ever
        EXPECT_FALSE(analytics.HasCollector());
        analytics.Report("after");
        analytics.Flush();
        EXPECT_EQ(analytics.Stats().queued, 0u);
        std::filesystem::remove_all(dir / name);
    }
}

TEST_F(AnalyticsFiles, AQueueTheDiskWillNotGiveIsLeftWhereItIs) {
    {
        Analytics analytics(Options());
        analytics.Report("kept for later");
    }
    const std::string queued = ReadText(dir / "analytics-queue.jsonl");
    storage::testing::FaultyFileOps ops;
    ops.failAt = storage::testing::SaveStep::Read;
    ops.error = EIO;
    ops.onlyPath = (dir / "analytics-queue.jsonl").string();
    auto options = Options();
    options.fileOps = &ops;
    {
        Analytics analytics(options);
        analytics.Report("this run's");
        analytics.Flush();
        EXPECT_EQ(analytics.Stats().queued, 0u) << "this run's own event still reaches the daily file";
    }
    EXPECT_EQ(ReadText(dir / "analytics-queue.jsonl"), queued);
    Analytics analytics(Options());  // the disk is back
    analytics.Flush();
    std::set<std::string> names;
    for (const auto& line : DayLines()) names.insert(line["name"]);
    EXPECT_EQ(names, (std::set<std::string>{"kept for later", "this run's"}));
}

TEST_F(AnalyticsFiles, WithAWriterReportsNeverWaitForTheDiskAndAllArriveInOrder) {
    storage::testing::GatedFileOps ops;
    auto options = Options();
    options.fileOps = &ops;
    {
        storage::BackgroundWriter writer(storage::BackgroundWriter::Mode::Thread);
        options.writer = &writer;
        Analytics analytics(options);
        ops.SetOpen(false);
        analytics.Report("e", EventParams().Set("i", 0));
        ops.AwaitWriterAtGate();  // the writer is stuck in the queue file's fsync...
        const int replacedBefore = ops.renames;
        for (int i = 1; i < 100; ++i) analytics.Report("e", EventParams().Set("i", i));  // ...this thread is not
        analytics.Flush();
        analytics.Update();
        EXPECT_EQ(ops.renames, replacedBefore);
        ops.SetOpen(true);
        analytics.FlushOnQuit();
        EXPECT_EQ(analytics.Stats().queued, 0u);
    }
    const auto lines = DayLines();
    ASSERT_EQ(lines.size(), 100u);
    for (int i = 0; i < 100; ++i) EXPECT_EQ(lines[i]["params"]["i"], i);
}

TEST_F(AnalyticsFiles, TheEngineFlushesOnQuitAfterTheComponentsHaveQuit) {
    Analytics::SetInstance(std::make_unique<Analytics>(Options()));
    {
        Engine engine;
        engine.SetRenderingEnabled(false);
        analytics::Install(engine);
        Analytics::Instance().Report("level_start", EventParams().Set("level_number", 1));
        engine.Frame(1.0f / 60);
        EXPECT_TRUE(DayLines().empty()) << "a level event waits for a flush";
        engine.ApplicationQuit();
    }
    ASSERT_EQ(DayLines().size(), 1u);
    EXPECT_EQ(DayLines()[0]["name"], "level_start");
    Analytics::SetInstance(nullptr);
}

}  // namespace
}  // namespace jw::analytics
