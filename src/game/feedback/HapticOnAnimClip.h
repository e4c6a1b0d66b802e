/*
 * Gives each clip its own parameterless method, so an event picks a clip by method name alone; all
 * three end in PlayClip.
 */
#pragma once
// Lets scene events play one of three haptic clips, behind the facade's API-level gate.

#include "engine/core/AssetRef.h"
#include "engine/core/Component.h"
#include "engine/haptics/HapticClip.h"
#include "engine/ui/MethodList.h"

namespace jw::game {

class HapticOnAnimClip final : public Component, public ui::INamedMethods {
    JW_COMPONENT(HapticOnAnimClip)
public:
    // A slot left unset makes its method do nothing.
    AssetRef<haptics::HapticClip> clip_01;
    AssetRef<haptics::HapticClip> clip_02;
    AssetRef<haptics::HapticClip> clip_03;

    void PlayHapticClipOne() { PlayClip(clip_01); }
    void PlayHapticClipTwo() { PlayClip(clip_02); }
    void PlayHapticClipThree() { PlayClip(clip_03); }

    void Reflect(FieldVisitor& v) override {
        v.Field("clip_01", clip_01);
        v.Field("clip_02", clip_02);
        v.Field("clip_03", clip_03);
    }
    void ListMethods(ui::MethodList& m) override {
        m.Add("PlayHapticClipOne", this, &HapticOnAnimClip::PlayHapticClipOne);
        m.Add("PlayHapticClipTwo", this, &HapticOnAnimClip::PlayHapticClipTwo);
        m.Add("PlayHapticClipThree", this, &HapticOnAnimClip::PlayHapticClipThree);
    }

private:
    // Asks PlayHaptic::instance for the gate, so that facade must have woken first. Until its
    // Start runs, apiLvl is 0 and a positive minApiForHaptics drops the clip.
    void PlayClip(const AssetRef<haptics::HapticClip>& clip);
};

}  // namespace jw::game
