#pragma once
// Lets a scene event play one preset through the haptics facade, behind the same API-level gate.

#include <string>

#include "engine/core/Component.h"
#include "engine/ui/MethodList.h"

namespace jw::game {

class HapticOnAnimPreset final : public Component, public ui::INamedMethods {
    JW_COMPONENT(HapticOnAnimPreset)
public:
    std::string preset;

    void PlayHapticPreset();

    void Reflect(FieldVisitor& v) override { v.Field("preset", preset); }
    void ListMethods(ui::MethodList& m) override {
        m.Add("PlayHapticPreset", this, &HapticOnAnimPreset::PlayHapticPreset);
    }
};

}  // namespace jw::game
