#pragma once
// The game's single entry point for vibration: named presets and clips, played only on devices
// whose Android API level reaches minApiForHaptics, and the vibration switch stored under
// "is_vibro_on".

#include <string>

#include "engine/core/AssetRef.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/haptics/HapticClip.h"
#include "engine/haptics/HapticPresets.h"
#include "engine/haptics/HapticReceiver.h"
#include "engine/ui/MethodList.h"

namespace jw::game {

class PlayHaptic final : public Component, public ui::INamedMethods {
    JW_COMPONENT(PlayHaptic)
public:
    static Ref<PlayHaptic> instance;

    Ref<haptics::HapticReceiver> hapticReceiver;
    int minApiForHaptics = 0;
    int apiLvl = 0;  // set at start; gated against 0 until then
    AssetRef<haptics::HapticClip> firework;
    AssetRef<haptics::HapticClip> platform;

    void PlayHapticPreset(const std::string& preset);
    void PlayHapticClip(const haptics::HapticClip* hapticClip);
    // These two skip the API-level gate.
    void PlayClipFirework();
    void PlayClipHitOther();
    // Flips the switch and returns the new state (true = vibration on).
    bool OnOffHaptics();

    bool GateOpen() const { return apiLvl >= minApiForHaptics; }
    static haptics::HapticPreset ChooseHapticPresetType(const std::string& preset);

    void Awake() override;
    void Start() override;
    void Reflect(FieldVisitor& v) override {
        v.Field("hapticReceiver", hapticReceiver);
        v.Field("_checkApiLvl", _checkApiLvl);
        v.Field("minApiForHaptics", minApiForHaptics);
        v.Field("firework", firework);
        v.Field("platform", platform);
    }
    void ListMethods(ui::MethodList& m) override;

private:
    int CheckApiLvl() const;

    bool _checkApiLvl = false;
};

}  // namespace jw::game
