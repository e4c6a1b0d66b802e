#include "engine/analytics/CollectorSettings.h"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <memory>

namespace jw::analytics {
namespace {

struct UrlDeleter {
    void operator()(CURLU* url) const { curl_url_cleanup(url); }
};
struct CurlStringDeleter {
    void operator()(char* text) const { curl_free(text); }
};

std::string Part(CURLU* url, CURLUPart part) {
    char* raw = nullptr;
    if (curl_url_get(url, part, &raw, 0) != CURLUE_OK || raw == nullptr) return {};
    std::unique_ptr<char, CurlStringDeleter> text(raw);
    return text.get();
}

std::string Lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return text;
}

}  // namespace

std::string CollectorSettings::Redact(const std::string& text) {
    std::unique_ptr<CURLU, UrlDeleter> url(curl_url());
    if (!url || curl_url_set(url.get(), CURLUPART_URL, text.c_str(), 0) != CURLUE_OK) return "(unreadable URL)";
    std::string shown = Part(url.get(), CURLUPART_SCHEME) + "://" + Part(url.get(), CURLUPART_HOST);
    if (const std::string port = Part(url.get(), CURLUPART_PORT); !port.empty()) shown += ":" + port;
    return shown + Part(url.get(), CURLUPART_PATH);
}

std::optional<CollectorSettings> CollectorSettings::FromUrl(const std::string& text, std::string* why) {
    auto refuse = [&](const char* reason) -> std::optional<CollectorSettings> {
        if (why) *why = reason;
        return std::nullopt;
    };
    // The scheme is checked on the text itself first, so curl never guesses one for a bare host.
    const std::string lower = Lower(text.substr(0, 8));
    if (lower.rfind("http://", 0) != 0 && lower.rfind("https://", 0) != 0) return refuse("expected an http:// or https:// URL");
    std::unique_ptr<CURLU, UrlDeleter> url(curl_url());
    if (!url || curl_url_set(url.get(), CURLUPART_URL, text.c_str(), 0) != CURLUE_OK) return refuse("expected a well-formed URL");
    const std::string scheme = Lower(Part(url.get(), CURLUPART_SCHEME));
    if (scheme != "http" && scheme != "https") return refuse("expected an http:// or https:// URL");
    if (Part(url.get(), CURLUPART_HOST).empty()) return refuse("expected a URL with a host");
    CollectorSettings settings;
    settings.url = text;
    settings.displayUrl = Redact(text);
    return settings;
}

}  // namespace jw::analytics
