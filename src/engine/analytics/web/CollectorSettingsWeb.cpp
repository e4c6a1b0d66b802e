// The browser build's URL checks for the collector's settings (no libcurl here): the same rules as
// the desktop's, an http:// or https:// URL with a host, shown without user, password, query and
// fragment. analytics.json in the data folder is read as on the desktop (CollectorSettingsFile.cpp).
#ifdef __EMSCRIPTEN__

#include "engine/analytics/CollectorSettings.h"

#include <algorithm>
#include <cctype>

namespace jw::analytics {
namespace {

// The pieces of a URL that may be shown. There is no field for user, password, query or fragment,
// so Redact cannot print them.
struct UrlParts {
    std::string scheme, host, port, path;
};

std::string Lower(std::string text) {
    // The unsigned char parameter matters: tolower is undefined for negative values, which plain
    // char may hold for bytes above 127.
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return text;
}

// scheme://[user[:password]@]host[:port][/path][?query][#fragment]; false when it is not that shape.
bool Split(const std::string& text, UrlParts& out) {
    const size_t colon = text.find("://");
    if (colon == std::string::npos || colon == 0) return false;
    out.scheme = Lower(text.substr(0, colon));
    const size_t start = colon + 3;
    // The authority ends at the first of these, so an '@' or ':' further on, in a path or query,
    // is not mistaken for part of it.
    const size_t end = text.find_first_of("/?#", start);
    std::string authority = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
    // Cuts at the last '@', so with "u:p@ss@host" the whole "u:p@ss" goes and no piece of the
    // password ends up in the host.
    if (const size_t at = authority.rfind('@'); at != std::string::npos) authority.erase(0, at + 1);
    size_t hostEnd = authority.size();
    if (!authority.empty() && authority[0] == '[') {
        // An IPv6 host has colons of its own, so its end is the bracket: "[::1]:8080" gives
        // hostEnd 5, host "[::1]" and port "8080".
        hostEnd = authority.find(']');
        if (hostEnd == std::string::npos) return false;
        ++hostEnd;
    } else {
        hostEnd = std::min(authority.find(':'), authority.size());
    }
    out.host = Lower(authority.substr(0, hostEnd));
    out.port.clear();
    if (hostEnd < authority.size()) {
        if (authority[hostEnd] != ':') return false;
        out.port = authority.substr(hostEnd + 1);
        // An empty port, as in "host:", passes this check, and Redact then leaves the colon out.
        if (!std::all_of(out.port.begin(), out.port.end(), [](unsigned char c) { return std::isdigit(c); })) return false;
    }
    out.path = "/";
    if (end != std::string::npos && text[end] == '/') {
        out.path = text.substr(end, text.find_first_of("?#", end) - end);
    }
    // Spaces, control characters and DEL are refused anywhere in the text; bytes from 0x80 up
    // pass. By now out is already filled, so callers must ignore it when the result is false.
    return std::none_of(text.begin(), text.end(), [](unsigned char c) { return c <= ' ' || c == 0x7f; });
}

}  // namespace

std::string CollectorSettings::Redact(const std::string& text) {
    UrlParts parts;
    if (!Split(text, parts)) return "(unreadable URL)";
    return parts.scheme + "://" + parts.host + (parts.port.empty() ? "" : ":" + parts.port) + parts.path;
}

std::optional<CollectorSettings> CollectorSettings::FromUrl(const std::string& text, std::string* why) {
    auto refuse = [&](const char* reason) -> std::optional<CollectorSettings> {
        if (why) *why = reason;
        return std::nullopt;
    };
    const std::string lower = Lower(text.substr(0, 8));
    if (lower.rfind("http://", 0) != 0 && lower.rfind("https://", 0) != 0) return refuse("expected an http:// or https:// URL");
    UrlParts parts;
    if (!Split(text, parts)) return refuse("expected a well-formed URL");
    if (parts.host.empty() || parts.host == "[]") return refuse("expected a URL with a host");
    CollectorSettings settings;
    settings.url = text;
    settings.displayUrl = Redact(text);
    return settings;
}

}  // namespace jw::analytics

#endif
