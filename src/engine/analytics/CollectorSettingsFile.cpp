// Reading <dataDir>/analytics.json, the same in every build; the URL check it relies on is in
// CollectorSettings.cpp.
#include "engine/analytics/CollectorSettings.h"

#include "engine/storage/DataFile.h"
#include "engine/storage/JsonDepth.h"

#include <spdlog/spdlog.h>
#include <nlohmann/json.hpp>

namespace jw::analytics {

// Every problem ends in nullopt, so the caller sees one outcome and the log tells the cases apart.
// A missing file is normal and gets no warning.
std::optional<CollectorSettings> CollectorSettings::Load(const std::filesystem::path& dataDir) {
    const std::filesystem::path path = dataDir / kFileName;
    const auto read = storage::DataFile::Read(path, 1u << 20);
    if (read.status == storage::DataFile::Status::Missing) return std::nullopt;
    if (read.status != storage::DataFile::Status::Ok) {
        spdlog::warn("analytics: {}; sending to the daily file only", read.error);
        return std::nullopt;
    }
    // Depth is checked on the raw text, before any JSON tree is built from it.
    if (!storage::JsonDepth::Within(read.contents)) {
        spdlog::warn(
            "analytics: '{}' nests deeper than {} levels, expected a JSON object; sending to the daily file only",
            path.string(), storage::JsonDepth::kMaxDepth);
        return std::nullopt;
    }
    // With exceptions off, a syntax error yields a discarded value, which is not an object, so the
    // next check covers malformed text as well.
    const nlohmann::json doc = nlohmann::json::parse(read.contents, nullptr, false);
    if (!doc.is_object()) {
        spdlog::warn("analytics: '{}' is not a JSON object; sending to the daily file only", path.string());
        return std::nullopt;
    }
    // Unknown fields only warn, so a misspelt key is named in the log even though the load then
    // finds no collector.
    for (const auto& [key, value] : doc.items()) {
        if (key != "collector_url")
            spdlog::warn("analytics: '{}' field '{}' is not known; ignored", path.string(), key);
    }
    const auto field = doc.find("collector_url");
    // An explicit null counts as leaving the field out: no collector and no warning.
    if (field == doc.end() || field->is_null()) return std::nullopt;
    if (!field->is_string()) {
        spdlog::warn(
            "analytics: '{}' field 'collector_url' holds a {}, expected a string; sending to the daily file only",
            path.string(), field->type_name());
        return std::nullopt;
    }
    std::string why;
    auto settings = FromUrl(field->get<std::string>(), &why);
    if (!settings) {
        spdlog::warn("analytics: '{}' field 'collector_url' ({}): {}; sending to the daily file only", path.string(),
                     Redact(field->get<std::string>()), why);
        return std::nullopt;
    }
    spdlog::info("analytics: sending events to {}", settings->displayUrl);
    return settings;
}

}  // namespace jw::analytics
