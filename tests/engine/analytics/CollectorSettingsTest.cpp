#include "engine/analytics/CollectorSettings.h"
#include "engine/analytics/NetworkReachability.h"

#include "AnalyticsFixture.h"

#include "../storage/LogCapture.h"

#include <net/if.h>
#include <sys/socket.h>

#include <gtest/gtest.h>

namespace jw::analytics {
namespace {

using testing::TempDir;
using testing::WriteText;

struct SettingsCase {
    const char* file;      // analytics.json contents; nullptr for no file
    bool collector;        // a collector is used
    const char* warning;   // part of the one warning expected, nullptr for none
};

TEST(CollectorSettings, OnlyAnHttpOrHttpsUrlTurnsTheCollectorOn) {
    const SettingsCase cases[] = {
        {nullptr, false, nullptr},
        {R"({"collector_url": "https://collect.example.org/v1/events"})", true, nullptr},
        {R"({"collector_url": "HTTP://10.0.0.2:8080/e"})", true, nullptr},
        {R"({"collector_url": null})", false, nullptr},
        {R"({})", false, nullptr},
        {R"({"collector_url": "ftp://collect.example.org/"})", false, "expected an http:// or https:// URL"},
        {R"({"collector_url": "file:///etc/passwd"})", false, "expected an http:// or https:// URL"},
        {R"({"collector_url": "collect.example.org/events"})", false, "expected an http:// or https:// URL"},
        {R"({"collector_url": "https://"})", false, "field 'collector_url'"},
        {R"({"collector_url": 42})", false, "field 'collector_url' holds a number, expected a string"},
        {R"({"collector_url": "https://a.example/", "colector_url": 1})", true, "field 'colector_url' is not known"},
        {R"({"collector_url": "https://a.exa)", false, "is not a JSON object"},
        {R"(["https://a.example/"])", false, "is not a JSON object"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file ? c.file : "(no file)");
        TempDir dir;
        if (c.file) WriteText(dir / "analytics.json", c.file);
        storage::testing::LogCapture log;
        const auto settings = CollectorSettings::Load(dir.Path());
        EXPECT_EQ(settings.has_value(), c.collector);
        const auto warnings = log.At(spdlog::level::warn);
        if (c.warning == nullptr) {
            EXPECT_TRUE(warnings.empty()) << warnings.front().text;
        } else {
            ASSERT_EQ(warnings.size(), 1u);
            EXPECT_NE(warnings[0].text.find(c.warning), std::string::npos) << warnings[0].text;
            EXPECT_NE(warnings[0].text.find((dir / "analytics.json").string()), std::string::npos) << warnings[0].text;
        }
    }
}

TEST(CollectorSettings, TheUrlShownInLogsHasNoCredentialsQueryOrFragment) {
    const std::pair<const char*, const char*> cases[] = {
        {"https://user:pw@collect.example.org:8443/v1/e?token=abc#x", "https://collect.example.org:8443/v1/e"},
        {"http://collect.example.org?key=1", "http://collect.example.org/"},
        {"not a url at all", "(unreadable URL)"},
    };
    for (const auto& [url, shown] : cases) EXPECT_EQ(CollectorSettings::Redact(url), shown) << url;
}

TEST(NetworkReachability, AnyInterfaceUpRunningWithAnAddressAndNotLoopbackCounts) {
    using I = NetworkReachability::Interface;
    const unsigned live = IFF_UP | IFF_RUNNING;
    const struct {
        std::vector<I> interfaces;
        bool reachable;
    } cases[] = {
        {{}, false},
        {{{"lo", live | IFF_LOOPBACK, AF_INET}, {"lo", live | IFF_LOOPBACK, AF_INET6}}, false},
        {{{"lo", live | IFF_LOOPBACK, AF_INET}, {"wlan0", live, AF_INET}}, true},
        {{{"rmnet0", live, AF_INET6}}, true},
        {{{"eth0", IFF_UP, AF_INET}}, false},        // cable out
        {{{"eth0", IFF_RUNNING, AF_INET}}, false},   // switched off
        {{{"eth0", live, AF_PACKET}}, false},        // link but no address
        {{{"eth0", live, 0}}, false},
    };
    for (const auto& c : cases) EXPECT_EQ(NetworkReachability::AnyUsable(c.interfaces), c.reachable);
    const int flag = NetworkReachability::ConnectionFlag();
    EXPECT_TRUE(flag == 0 || flag == 1);
}

}  // namespace
}  // namespace jw::analytics
