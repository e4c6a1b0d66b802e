/*
 * Turns game moments into named analytics events, each with a small set of parameters, and passes
 * them to the engine's shared analytics service. Awake keeps a single live reporter in the static
 * instance. Level events read the level number from the saved preferences at the moment they are
 * sent, so callers must save a new level before reporting it. Ad reports go through one helper,
 * and these and RateUsReport flush at once; the rest leave flushing to the service or to
 * application quit.
 */
#include "game/analytics/AllAnalytics.h"

#include "engine/analytics/Analytics.h"
#include "engine/analytics/NetworkReachability.h"
#include "engine/core/GameObject.h"
#include "engine/core/ObjectApi.h"
#include "engine/storage/Prefs.h"

namespace jw::game {

Ref<AllAnalytics> AllAnalytics::instance;

namespace {

analytics::Analytics& Service() { return analytics::Analytics::Instance(); }

}  // namespace

void AllAnalytics::Awake() {
    // A reporter from a later scene gives way while the first one is still alive.
    if (instance && instance.Get() != this) {
        // Takes down the whole game object, not just this component, so anything else placed on it
        // goes too.
        Destroy(&gameObject());
        // Leaves before the assignment below, so the instance keeps pointing at the first
        // reporter.
        return;
    }
    instance = this;
}

void AllAnalytics::OnApplicationQuit() {
    // Only the reporter holding the instance flushes, so a duplicate still on its way out does
    // nothing here.
    if (instance.Get() == this) Service().Flush();
}

void AllAnalytics::SkinBought(int skinID) {
    analytics::EventParams p;
    p.Set("skin_id", skinID);
    Service().Report("skin_bougnt", p);
}

void AllAnalytics::ShopOpened() { Service().Report("shop_opened"); }

void AllAnalytics::SendLevelStart() {
    analytics::EventParams p;
    // With no saved level yet, the number reported is 1.
    p.Set("level_number", storage::Prefs::Instance().GetInt(currentLvlName, 1));
    Service().Report("level_start", p);
}

void AllAnalytics::SendLevelReStart() {
    // Unlike the other level events, a restart reads 0 for a fresh install.
    analytics::EventParams p;
    p.Set("level_number", storage::Prefs::Instance().GetInt(currentLvlName, 0));
    Service().Report("level_restart", p);
}

void AllAnalytics::SendLevelEnd(const std::string& result, bool /*boolresult*/) {
    analytics::EventParams p;
    p.Set("level_number", storage::Prefs::Instance().GetInt(currentLvlName, 1));
    p.Set("result", result);
    Service().Report("level_finish", p);
}

void AllAnalytics::SendTrapActivated(const std::string& trapType) {
    analytics::EventParams p;
    p.Set("trap_type", trapType);
    Service().Report("trap_activated", p);
}

// Uses the same event name as RateUsReport but a different set of parameters: only result here,
// show_reason and rate_result there. Anything reading rate_us events has to allow for both shapes.
void AllAnalytics::SendRateUs(const std::string& _result) {
    analytics::EventParams p;
    p.Set("result", _result);
    Service().Report("rate_us", p);
}

// Shared by the three ad reports, which differ only in event name. AdsStartedReport("a", "b", "c")
// sends video_ads_started with ad_type a, placement b, result c and the connection flag as read at
// that moment.
void AllAnalytics::AdsReport(const char* eventName, const std::string& ad_type, const std::string& placement,
                             const std::string& result) {
    analytics::EventParams p;
    p.Set("ad_type", ad_type);
    p.Set("placement", placement);
    p.Set("result", result);
    p.Set("connection", CheckInternetConnection());
    Service().Report(eventName, p);
    // Flushed straight away, so an ad event does not have to wait for OnApplicationQuit.
    Service().Flush();
}

void AllAnalytics::AdsAvailableReport(const std::string& ad_type, const std::string& placement,
                                      const std::string& result) {
    AdsReport("video_ads_available", ad_type, placement, result);
}

void AllAnalytics::AdsStartedReport(const std::string& ad_type, const std::string& placement,
                                    const std::string& result) {
    AdsReport("video_ads_started", ad_type, placement, result);
}

void AllAnalytics::AdsWatchReport(const std::string& ad_type, const std::string& placement, const std::string& result) {
    AdsReport("video_ads_watch", ad_type, placement, result);
}

void AllAnalytics::RateUsReport(const std::string& reason, int rate) {
    analytics::EventParams p;
    p.Set("show_reason", reason);
    p.Set("rate_result", rate);
    Service().Report("rate_us", p);
    Service().Flush();
}

int AllAnalytics::CheckInternetConnection() const { return analytics::NetworkReachability::ConnectionFlag(); }

}  // namespace jw::game
