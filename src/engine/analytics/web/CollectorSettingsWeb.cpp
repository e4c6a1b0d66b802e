// The browser build's collector settings: a page has no settings file a player could write, so it
// names no collector and its events stay in the durable queue and the daily files, as a desktop
// without analytics.json does.
#ifdef __EMSCRIPTEN__

#include "engine/analytics/CollectorSettings.h"

namespace jw::analytics {

std::optional<CollectorSettings> CollectorSettings::Load(const std::filesystem::path&) { return std::nullopt; }

std::optional<CollectorSettings> CollectorSettings::FromUrl(const std::string&, std::string* why) {
    if (why) *why = "the browser build sends to no collector";
    return std::nullopt;
}

std::string CollectorSettings::Redact(const std::string&) { return "(no collector in the browser build)"; }

}  // namespace jw::analytics

#endif
