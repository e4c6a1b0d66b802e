#pragma once
// Keeps one ambient track playing and swaps it for another with a fade-out, a two-second pause and
// a fade-in, driving the track's volume by name through the audio manager. Lives on the manager's
// object, so a change in progress carries on across a scene load.

#include <string>

#include "engine/core/Component.h"
#include "engine/tween/Routine.h"
#include "engine/ui/MethodList.h"

namespace jw::game {

class SmoothSurroudings final : public Component, public ui::INamedMethods {
    JW_COMPONENT(SmoothSurroudings)
public:
    std::string soundPlaying;
    float volume = 0.0f;
    float volumeMax = 0.25f;
    float volumeStep = 0.15f;  // volume units per second of game time
    bool soundUp = false;
    bool soundDown = false;

    void SmoothSoundChanger(const std::string& nextSound);
    // Only "forest", "snow" and "desert", and only when it is not already the track.
    void CheckLvlAndPlaySound(const std::string& lvlType);
    void StartSound(const std::string& lvlType);

    void Update() override;
    void Reflect(FieldVisitor& v) override {
        v.Field("volumeMax", volumeMax);
        v.Field("volumeStep", volumeStep);
    }
    void ListMethods(ui::MethodList& m) override {
        m.Add("CheckLvlAndPlaySound", this, &SmoothSurroudings::CheckLvlAndPlaySound);
        m.Add("StartSound", this, &SmoothSurroudings::StartSound);
    }

private:
    tween::Routine IESoundChangeDelay(std::string nextSound);
    void SmoothSoundUp();
    void SmoothSoundDown();
};

}  // namespace jw::game
