#include <gtest/gtest.h>

#include "app/Options.h"

namespace jw::app {
namespace {

TEST(OptionsTest, ReadsEveryFlag) {
    const auto r =
        ParseOptions({"--scene",  "2",         "--level",      "5",     "--data-dir",  "/tmp/x",      "--headless",
                      "--frames", "90",        "--screenshot", "a.png", "--seed",      "7",           "--autoplay",
                      "--levels", "1-20",      "--mechanic",   "sling", "--bot-trace", "--safe-area", "0,126,1080,2214",
                      "--window", "1920x1080", "--fullscreen"});
    ASSERT_EQ(r.error, "");
    const Options& o = r.options;
    EXPECT_EQ(o.scene, 2);
    EXPECT_EQ(o.level, 5);
    EXPECT_EQ(o.dataDir, "/tmp/x");
    EXPECT_TRUE(o.headless && o.autoplay && o.botTrace && o.fullscreen);
    EXPECT_EQ(o.frames, 90);
    EXPECT_EQ(o.screenshot, "a.png");
    EXPECT_EQ(o.seed, 7u);
    EXPECT_EQ(o.levels, "1-20");
    EXPECT_EQ(o.mechanic, "sling");
    EXPECT_EQ(*o.safeArea, glm::ivec4(0, 126, 1080, 2214));
    EXPECT_EQ(o.width, 1920);
    EXPECT_EQ(o.height, 1080);
    EXPECT_EQ(ParseOptions({"--threads", "4"}).options.threads, 4);
    EXPECT_EQ(ParseOptions({}).options.threads, 0) << "as the machine suggests";
}

TEST(OptionsTest, CheckLevelsTakesAnOptionalFolder) {
    EXPECT_EQ(*ParseOptions({"--check-levels"}).options.checkLevels, "");
    EXPECT_EQ(*ParseOptions({"--check-levels", "some/dir"}).options.checkLevels, "some/dir");
    EXPECT_EQ(*ParseOptions({"--check-levels", "--headless"}).options.checkLevels, "");
}

TEST(OptionsTest, RefusesBadValuesWithAMessageThatNamesTheFlag) {
    for (const std::vector<std::string>& args : {std::vector<std::string>{"--frames"},
                                                 {"--frames", "-1"},
                                                 {"--frames", "ten"},
                                                 {"--scene", "1x"},
                                                 {"--safe-area", "0,0,100"},
                                                 {"--safe-area", "0,0,0,100"},
                                                 {"--window", "540"},
                                                 {"--bogus"},
                                                 {"--levels", "5"},
                                                 {"--mechanic"},
                                                 {"--collector"},
                                                 {"--threads", "0"},
                                                 {"--threads", "17"}}) {
        const auto r = ParseOptions(args);
        EXPECT_NE(r.error, "") << args[0];
        EXPECT_NE(r.error.find(args[0]), std::string::npos) << r.error;
    }
}

TEST(OptionsTest, BotFlagsWithoutTheBotAreWarnedAbout) {
    const std::pair<std::vector<std::string>, const char*> cases[] = {
        {{"--levels", "1-20"}, "--levels"},
        {{"--mechanic", "sling"}, "--mechanic"},
        {{"--bot-trace"}, "--bot-trace"},
        {{"--autoplay", "--levels", "1-20", "--mechanic", "tap", "--bot-trace"}, nullptr},
        {{"--headless"}, nullptr},
    };
    for (const auto& [args, flag] : cases) {
        const auto r = ParseOptions(args);
        EXPECT_EQ(r.error, "") << args[0];
        if (!flag) {
            EXPECT_TRUE(r.warnings.empty()) << args[0];
            continue;
        }
        ASSERT_EQ(r.warnings.size(), 1u) << args[0];
        EXPECT_NE(r.warnings[0].find(flag), std::string::npos) << r.warnings[0];
        EXPECT_NE(r.warnings[0].find("--autoplay"), std::string::npos) << r.warnings[0];
    }
}

// A collector URL the settings file would refuse is refused here too, with a warning rather than an
// error: the game still starts (a page's query string is easy to get wrong), and the warning never
// shows the URL's secret parts.
TEST(OptionsTest, TheCollectorFlagTakesOnlyAUrlTheCollectorSettingsTake) {
    const auto taken = ParseOptions({"--collector", "https://collect.example.org/v1/e?key=s3cret"});
    ASSERT_EQ(taken.error, "");
    EXPECT_TRUE(taken.warnings.empty());
    ASSERT_TRUE(taken.options.collector);
    EXPECT_EQ(taken.options.collector->url, "https://collect.example.org/v1/e?key=s3cret");
    EXPECT_FALSE(ParseOptions({}).options.collector);

    const std::pair<const char*, const char*> refused[] = {
        {"file:///etc/passwd?key=s3cret", "expected an http:// or https:// URL"},
        {"https://user:s3cret@a.example:99999/e", "expected a port from 1 to 65535"},
        {"https://a.example/\ns3cret", "(unreadable URL)"},
        {"", "expected an http:// or https:// URL"},
    };
    for (const auto& [url, expected] : refused) {
        const auto r = ParseOptions({"--collector", url, "--headless"});
        EXPECT_EQ(r.error, "") << url;
        EXPECT_FALSE(r.options.collector) << url;
        EXPECT_TRUE(r.options.headless) << url;
        ASSERT_EQ(r.warnings.size(), 1u) << url;
        EXPECT_EQ(r.warnings[0].rfind("--collector ", 0), 0u) << r.warnings[0];
        EXPECT_NE(r.warnings[0].find(expected), std::string::npos) << r.warnings[0];
        EXPECT_EQ(r.warnings[0].find("s3cret"), std::string::npos) << r.warnings[0];
    }
}

}  // namespace
}  // namespace jw::app
