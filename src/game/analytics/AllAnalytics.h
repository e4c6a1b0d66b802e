#pragma once
// The game's one reporter of analytics events. Each operation builds one named event with its
// parameters in a fixed order and hands it to the engine's analytics service; the ads and rate-us
// reports also flush at once, the level events leave on the service's own schedule.

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace jw::game {

class AllAnalytics final : public Component {
    JW_COMPONENT(AllAnalytics)
public:
    static Ref<AllAnalytics> instance;

    // The stored level number every level event carries: mechanic 1's, whichever mechanic plays.
    const std::string currentLvlName = "Global Level ID_1";

    void SkinBought(int skinID);
    void ShopOpened();
    void SendLevelStart();
    void SendLevelReStart();
    // `boolresult` is accepted for the callers' sake and not reported.
    void SendLevelEnd(const std::string& result, bool boolresult);
    void SendTrapActivated(const std::string& trapType);
    void SendRateUs(const std::string& _result);
    void AdsAvailableReport(const std::string& ad_type, const std::string& placement, const std::string& result);
    void AdsStartedReport(const std::string& ad_type, const std::string& placement, const std::string& result);
    void AdsWatchReport(const std::string& ad_type, const std::string& placement, const std::string& result);
    void RateUsReport(const std::string& reason, int rate);

    void Awake() override;
    void OnApplicationQuit() override;

private:
    void AdsReport(const char* eventName, const std::string& ad_type, const std::string& placement,
                   const std::string& result);
    int CheckInternetConnection() const;
};

}  // namespace jw::game
