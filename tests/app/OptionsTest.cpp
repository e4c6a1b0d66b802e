#include <gtest/gtest.h>

#include "app/Options.h"

namespace jw::app {
namespace {

TEST(OptionsTest, ReadsEveryFlag) {
    const auto r = ParseOptions({"--scene", "2", "--level", "5", "--data-dir", "/tmp/x", "--headless", "--frames", "90",
                                 "--screenshot", "a.png", "--seed", "7", "--autoplay", "--levels", "1-20", "--mechanic", "sling", "--bot-trace", "--safe-area",
                                 "0,126,1080,2214", "--window", "1920x1080", "--fullscreen"});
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
}

TEST(OptionsTest, CheckLevelsTakesAnOptionalFolder) {
    EXPECT_EQ(*ParseOptions({"--check-levels"}).options.checkLevels, "");
    EXPECT_EQ(*ParseOptions({"--check-levels", "some/dir"}).options.checkLevels, "some/dir");
    EXPECT_EQ(*ParseOptions({"--check-levels", "--headless"}).options.checkLevels, "");
}

TEST(OptionsTest, RefusesBadValuesWithAMessageThatNamesTheFlag) {
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"--frames"}, {"--frames", "-1"}, {"--frames", "ten"}, {"--scene", "1x"},
          {"--safe-area", "0,0,100"}, {"--safe-area", "0,0,0,100"}, {"--window", "540"}, {"--bogus"},
          {"--levels", "5"}, {"--mechanic"}}) {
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

}  // namespace
}  // namespace jw::app
