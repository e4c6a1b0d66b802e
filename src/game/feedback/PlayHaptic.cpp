#include "game/feedback/PlayHaptic.h"

#include "engine/core/Engine.h"
#include "engine/haptics/Haptics.h"
#include "engine/haptics/JavaClass.h"
#include "engine/storage/Prefs.h"

namespace jw::game {

Ref<PlayHaptic> PlayHaptic::instance;

namespace {

haptics::Haptics& Service() { return Engine::Get().Service<haptics::Haptics>(); }

}  // namespace

void PlayHaptic::Awake() {
    // A second facade in the same scene stays where it is, unused.
    if (!instance) instance = this;
    // Every scene holds a facade and not every scene shows the switch's button (a mechanic scene
    // keeps it in the pause panel): the stored choice holds from the first frame.
    Service().SetEnabled(storage::Prefs::Instance().GetInt("is_vibro_on", 1) == 1);
}

void PlayHaptic::Start() { apiLvl = CheckApiLvl(); }

int PlayHaptic::CheckApiLvl() const {
    if (!_checkApiLvl) return 100;
    // A missing bridge throws out of the start step and leaves apiLvl at 0: every gated haptic is
    // then dropped, which is what a device we cannot identify should get.
    haptics::JavaClass version("android.os.Build$VERSION");
    return version.GetStaticIntField("SDK_INT");
}

haptics::HapticPreset PlayHaptic::ChooseHapticPresetType(const std::string& preset) {
    // Exact names only; anything else is a light tap.
    return haptics::ParseHapticPreset(preset).value_or(haptics::HapticPreset::LightImpact);
}

void PlayHaptic::PlayHapticPreset(const std::string& preset) {
    if (!GateOpen()) return;
    Service().Play(ChooseHapticPresetType(preset));
}

void PlayHaptic::PlayHapticClip(const haptics::HapticClip* hapticClip) {
    if (!GateOpen() || !hapticClip) return;
    Service().Play(*hapticClip);
}

void PlayHaptic::PlayClipFirework() {
    if (firework) Service().Play(*firework.Get());
}

void PlayHaptic::PlayClipHitOther() {
    if (platform) Service().Play(*platform.Get());
}

bool PlayHaptic::OnOffHaptics() {
    auto& prefs = storage::Prefs::Instance();
    const bool on = hapticReceiver->hapticsEnabled() || prefs.GetInt("is_vibro_on", 1) != 0;
    prefs.SetInt("is_vibro_on", on ? 0 : 1);
    hapticReceiver->SetHapticsEnabled(!on);
    return !on;
}

void PlayHaptic::ListMethods(ui::MethodList& m) {
    m.Add("PlayHapticPreset", this, &PlayHaptic::PlayHapticPreset);
    m.Add("PlayClipFirework", this, &PlayHaptic::PlayClipFirework);
    m.Add("PlayClipHitOther", this, &PlayHaptic::PlayClipHitOther);
    m.Add("OnOffHaptics", [this] { OnOffHaptics(); });
}

}  // namespace jw::game
