#pragma once
// The vibration switch ("is_vibro_on"), flipped and stored by the haptics facade; this button only
// applies it at start, asks for a light tap on each press and shows one of two pictures.

#include <vector>

#include "engine/core/AssetRef.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/render/Texture.h"
#include "engine/ui/Image.h"
#include "engine/ui/MethodList.h"

namespace jw::game {

class BtnVibro final : public Component, public ui::INamedMethods {
    JW_COMPONENT(BtnVibro)

public:
    static constexpr const char* kKey = "is_vibro_on";

    Ref<ui::Image> img;
    std::vector<AssetRef<render::Texture>> btnSprite;

    void BtnVibroOnOff();

    void Start() override;
    void Reflect(FieldVisitor& v) override {
        v.Field("img", img);
        v.Field("btnSprite", btnSprite);
    }
    void ListMethods(ui::MethodList& m) override { m.Add("BtnVibroOnOff", this, &BtnVibro::BtnVibroOnOff); }
};

}  // namespace jw::game
