#pragma once
// The sound switch ("is_sound_on"): applied as the engine's master volume, which silences every
// sound at once without stopping any, and shown by one of two pictures (0 on, 1 off).

#include <vector>

#include "engine/core/AssetRef.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/render/Texture.h"
#include "engine/ui/Image.h"
#include "engine/ui/MethodList.h"

namespace jw::game {

class BtnSound final : public Component, public ui::INamedMethods {
    JW_COMPONENT(BtnSound)

public:
    static constexpr const char* kKey = "is_sound_on";

    Ref<ui::Image> img;
    std::vector<AssetRef<render::Texture>> btnSprite;

    // True unless the player switched sound off; what a temporary mute should come back to.
    static bool SoundOn();

    void BtnSoundOnOff();

    void Start() override;
    void Reflect(FieldVisitor& v) override {
        v.Field("img", img);
        v.Field("btnSprite", btnSprite);
    }
    void ListMethods(ui::MethodList& m) override { m.Add("BtnSoundOnOff", this, &BtnSound::BtnSoundOnOff); }

private:
    void Show(bool on);
};

}  // namespace jw::game
