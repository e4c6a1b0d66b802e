/*
 * Checks which collector addresses are accepted, how they are shown in logs, and which network
 * interfaces count as a connection. Each test walks a table of cases in one loop, so a new case is
 * a new row. Load reads a real analytics.json from a temporary directory and reports faults as a
 * captured warning, while FromUrl takes the text directly and hands its reason back through a
 * string. Reasons are matched as substrings, which ties the tables to the wording of the messages.
 */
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

// Whether a collector is used and whether a warning is logged are separate results: the row with
// the misspelt "colector_url" beside a good URL expects both, a null URL expects neither.
struct SettingsCase {
    const char* file;     // analytics.json contents; nullptr for no file
    bool collector;       // a collector is used
    const char* warning;  // part of the one warning expected, nullptr for none
};

TEST(CollectorSettings, OnlyAnHttpOrHttpsUrlTurnsTheCollectorOn) {
    // No file, a null URL and an empty object must stay silent; a URL that is present but unusable
    // must be reported.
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
        // A fresh directory for each row, so the file of one row cannot be read by the next and
        // the nullptr row finds none.
        TempDir dir;
        if (c.file) WriteText(dir / "analytics.json", c.file);
        // Created before Load, so that the warnings Load logs are captured, and once per row, so
        // that the count below belongs to this row alone.
        storage::testing::LogCapture log;
        const auto settings = CollectorSettings::Load(dir.Path());
        EXPECT_EQ(settings.has_value(), c.collector);
        const auto warnings = log.At(spdlog::level::warn);
        if (c.warning == nullptr) {
            // The streamed text is evaluated only when the check fails, that is when there is a
            // warning, so front() is never called on an empty list.
            EXPECT_TRUE(warnings.empty()) << warnings.front().text;
        } else {
            // ASSERT rather than EXPECT, because the next lines index warnings[0]. A wrong count
            // ends the whole test, so the remaining rows do not run.
            ASSERT_EQ(warnings.size(), 1u);
            EXPECT_NE(warnings[0].text.find(c.warning), std::string::npos) << warnings[0].text;
            EXPECT_NE(warnings[0].text.find((dir / "analytics.json").string()), std::string::npos) << warnings[0].text;
        }
    }
}

// One check in every build: these hold for the desktop and the page alike.
TEST(CollectorSettings, TakesOnlyUrlsThatEveryReaderReadsTheSameWay) {
    const struct {
        const char* url;
        const char* refusal;  // part of why it is refused; nullptr when it is taken
    } cases[] = {
        {"https://collect.example.org/v1/events", nullptr},
        {"http://127.0.0.1:8080/e", nullptr},
        {"https://user:pw@collect.example.org:8443/v1/e?token=a%20b#x", nullptr},
        {"https://[::1]:9000/e", nullptr},
        {"https://collect_1.example.org", nullptr},
        {"ftp://collect.example.org/", "expected an http:// or https:// URL"},
        {"javascript:fetch('http://a.example')", "expected an http:// or https:// URL"},
        {"//collect.example.org/e", "expected an http:// or https:// URL"},
        {"", "expected an http:// or https:// URL"},
        {"https://", "expected a URL with a host"},
        {"https:///e", "expected a URL with a host"},
        {"https://user@/e", "expected a URL with a host"},
        {"https://a.example\\@b.example/", "without backslashes"},
        {"https://a.example/e f", "printable ASCII without spaces"},
        {"https://a.example/e\r\nX-Injected: 1", "printable ASCII without spaces"},
        {"https://a.ex\xc3\xa4mple/", "printable ASCII without spaces"},
        {"https://a%2eexample/", "expected a host of letters"},
        {"https://a.example:http/", "expected a port from 1 to 65535"},
        {"https://a.example:0/", "expected a port from 1 to 65535"},
        {"https://a.example:65536/", "expected a port from 1 to 65535"},
        {"https://a.example:/", "expected a port from 1 to 65535"},
        {"https://[::1/e", "expected an IPv6 host"},
        {"https://[]/e", "expected an IPv6 host"},
        {"https://[g::1]/e", "expected an IPv6 host"},
        {"https://[::1]x/e", "expected ':' and a port"},
    };
    for (const auto& c : cases) {
        std::string why;
        const auto settings = CollectorSettings::FromUrl(c.url, &why);
        if (c.refusal == nullptr) {
            EXPECT_TRUE(settings.has_value()) << c.url << ": " << why;
            // An accepted URL is kept exactly as written, credentials, query and fragment
            // included; shortening it for logs is left to Redact.
            if (settings) EXPECT_EQ(settings->url, c.url);
        } else {
            EXPECT_FALSE(settings.has_value()) << c.url;
            EXPECT_NE(why.find(c.refusal), std::string::npos) << c.url << ": " << why;
        }
    }
}

TEST(CollectorSettings, TheUrlShownInLogsHasNoCredentialsQueryOrFragment) {
    // Scheme and host come out in lower case while the path keeps its case, and a URL without a
    // path gains "/". Text that cannot be read is replaced as a whole, so a line break in it never
    // reaches the log.
    const std::pair<const char*, const char*> cases[] = {
        {"https://user:pw@collect.example.org:8443/v1/e?token=abc#x", "https://collect.example.org:8443/v1/e"},
        {"http://collect.example.org?key=1", "http://collect.example.org/"},
        {"not a url at all", "(unreadable URL)"},
        {"HTTPS://Collect.Example.org/V1", "https://collect.example.org/V1"},
        {"https://a.example/\nfake log line", "(unreadable URL)"},
    };
    for (const auto& [url, shown] : cases) EXPECT_EQ(CollectorSettings::Redact(url), shown) << url;
}

TEST(NetworkReachability, AnyInterfaceUpRunningWithAnAddressAndNotLoopbackCounts) {
    using I = NetworkReachability::Interface;
    // Both flags are needed: the two rows below that carry just one of them are not reachable.
    const unsigned live = IFF_UP | IFF_RUNNING;
    const struct {
        std::vector<I> interfaces;
        bool reachable;
    } cases[] = {
        {{}, false},
        {{{"lo", live | IFF_LOOPBACK, AF_INET}, {"lo", live | IFF_LOOPBACK, AF_INET6}}, false},
        {{{"lo", live | IFF_LOOPBACK, AF_INET}, {"wlan0", live, AF_INET}}, true},
        {{{"rmnet0", live, AF_INET6}}, true},
        {{{"eth0", IFF_UP, AF_INET}}, false},       // cable out
        {{{"eth0", IFF_RUNNING, AF_INET}}, false},  // switched off
        {{{"eth0", live, AF_PACKET}}, false},       // link but no address
        {{{"eth0", live, 0}}, false},
    };
    for (const auto& c : cases) EXPECT_EQ(NetworkReachability::AnyUsable(c.interfaces), c.reachable);
    // No interface list is passed in here, so the test pins only the two values the flag may take.
    const int flag = NetworkReachability::ConnectionFlag();
    EXPECT_TRUE(flag == 0 || flag == 1);
}

}  // namespace
}  // namespace jw::analytics
