#pragma once
// The lose panel: no sound, vibration or shake; the delayed continue button and the
// "level_finish" report. It says how close the player came: how many of the goal word's cells
// are open, on its progress label.

#include <string>

#include "engine/ui/Text.h"
#include "game/levels/ResultScreen.h"

namespace jw::game {

class LoseScreen final : public ResultScreen {
    JW_COMPONENT(LoseScreen)
public:
    void OnEnable() override;
    void Reflect(FieldVisitor& v) override {
        ResultScreen::Reflect(v);
        v.Field("_progress", _progress);
    }

    // "2 of 3 letters open", with a word of cheer when one was missing or none was opened.
    static std::string ProgressText(int open, int total);

private:
    Ref<ui::Text> _progress;  // may be absent
};

}  // namespace jw::game
