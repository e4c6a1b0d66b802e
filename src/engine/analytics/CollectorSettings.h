// The analytics service's own settings file, <dataDir>/analytics.json: {"collector_url": "https://..."}.
// Without it (or with a bad one, which is logged) events go to the daily files only.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace jw::analytics {

class CollectorSettings {
public:
    static constexpr std::string_view kFileName = "analytics.json";

    std::string url;         // never logged as is: it may carry a token
    std::string displayUrl;  // scheme://host[:port]/path, for logs

    // Nothing when the file is absent, damaged or names no acceptable collector; the reason is logged
    // with the file and field.
    static std::optional<CollectorSettings> Load(const std::filesystem::path& dataDir);

    // Only http:// and https:// URLs with a host are taken, and nothing two URL readers could read
    // two ways; `why` says what was expected instead.
    static std::optional<CollectorSettings> FromUrl(const std::string& url, std::string* why = nullptr);

    // The URL without user, password, query and fragment.
    static std::string Redact(const std::string& url);
};

}  // namespace jw::analytics
