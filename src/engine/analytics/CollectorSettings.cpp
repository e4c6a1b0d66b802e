// The collector URL's check, the same in every build (the browser has no libcurl, and one set of
// rules means a URL the desktop takes is one the page takes). It is strict on purpose: the URL is
// sent to and shown in logs, so anything that two URL readers could read two ways (a backslash, a
// space, a control character, an odd host) is refused rather than guessed at.
#include "engine/analytics/CollectorSettings.h"

#include <algorithm>
#include <cctype>

namespace jw::analytics {
namespace {

struct UrlParts {
    std::string scheme, host, port, path;
};

std::string Lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return text;
}

bool IsHostNameChar(unsigned char c) { return std::isalnum(c) || c == '-' || c == '.' || c == '_'; }
bool IsIpv6Char(unsigned char c) { return std::isxdigit(c) || c == ':' || c == '.'; }

// scheme://[user[:password]@]host[:port][/path][?query][#fragment] into its parts, in that order.
// Returns why the text is not that shape, or nullptr when it is.
const char* Split(const std::string& text, UrlParts& out) {
    // First, so nothing below (nor a log line) ever sees a space, a control byte or a non-ASCII one.
    if (!std::all_of(text.begin(), text.end(), [](unsigned char c) { return c > ' ' && c < 0x7f; }))
        return "expected a URL of printable ASCII without spaces (percent-encode the rest)";
    // Browsers read a backslash as a slash, which would move the host ("https://a.example\@b.example").
    if (text.find('\\') != std::string::npos) return "expected a URL without backslashes";
    const size_t colon = text.find("://");
    if (colon == std::string::npos || colon == 0) return "expected a well-formed URL";
    out.scheme = Lower(text.substr(0, colon));
    const size_t start = colon + 3;
    const size_t end = std::min(text.find_first_of("/?#", start), text.size());
    std::string authority = text.substr(start, end - start);
    // The last '@' ends the user part, as browsers read it.
    if (const size_t at = authority.rfind('@'); at != std::string::npos) authority.erase(0, at + 1);
    size_t hostEnd;
    if (!authority.empty() && authority[0] == '[') {
        hostEnd = authority.find(']');
        if (hostEnd == std::string::npos || hostEnd == 1 ||
            !std::all_of(authority.begin() + 1, authority.begin() + long(hostEnd), IsIpv6Char) ||
            authority.find(':') > hostEnd)
            return "expected an IPv6 host as [digits and colons]";
        ++hostEnd;
    } else {
        hostEnd = std::min(authority.find(':'), authority.size());
        if (!std::all_of(authority.begin(), authority.begin() + long(hostEnd), IsHostNameChar))
            return "expected a host of letters, digits, '-', '_' and '.', or an [IPv6] address";
    }
    out.host = Lower(authority.substr(0, hostEnd));
    out.port.clear();
    if (hostEnd < authority.size()) {
        if (authority[hostEnd] != ':') return "expected ':' and a port after the host";
        out.port = authority.substr(hostEnd + 1);
        const bool digits =
            !out.port.empty() && out.port.size() <= 5 &&
            std::all_of(out.port.begin(), out.port.end(), [](unsigned char c) { return std::isdigit(c); });
        if (!digits || std::stoi(out.port) < 1 || std::stoi(out.port) > 65535) return "expected a port from 1 to 65535";
    }
    out.path = "/";
    if (end < text.size() && text[end] == '/') out.path = text.substr(end, text.find_first_of("?#", end) - end);
    return nullptr;
}

}  // namespace

std::string CollectorSettings::Redact(const std::string& text) {
    UrlParts parts;
    if (Split(text, parts)) return "(unreadable URL)";
    return parts.scheme + "://" + parts.host + (parts.port.empty() ? "" : ":" + parts.port) + parts.path;
}

std::optional<CollectorSettings> CollectorSettings::FromUrl(const std::string& text, std::string* why) {
    auto refuse = [&](const char* reason) -> std::optional<CollectorSettings> {
        if (why) *why = reason;
        return std::nullopt;
    };
    // The scheme is checked on the text itself first: a bare host is never taken for a URL.
    const std::string lower = Lower(text.substr(0, 8));
    if (lower.rfind("http://", 0) != 0 && lower.rfind("https://", 0) != 0)
        return refuse("expected an http:// or https:// URL");
    UrlParts parts;
    if (const char* reason = Split(text, parts)) return refuse(reason);
    if (parts.host.empty()) return refuse("expected a URL with a host");
    CollectorSettings settings;
    settings.url = text;
    settings.displayUrl = Redact(text);
    return settings;
}

}  // namespace jw::analytics
