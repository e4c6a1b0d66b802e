#pragma once
// Plays one of its sound names, picked at random, when a scene event calls PlaySound.

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/ui/MethodList.h"

namespace jw::game {

class PlaySoundOnAnim final : public Component, public ui::INamedMethods {
    JW_COMPONENT(PlaySoundOnAnim)
public:
    std::vector<std::string> sound;

    // An empty list plays nothing.
    void PlaySound();

    void Reflect(FieldVisitor& v) override { v.Field("sound", sound); }
    void ListMethods(ui::MethodList& m) override { m.Add("PlaySound", this, &PlaySoundOnAnim::PlaySound); }
};

}  // namespace jw::game
