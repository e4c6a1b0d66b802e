#pragma once
// The base of the four full-screen panels of a level's flow (start, game, win, lose): showing one
// activates its object, which runs the panel's own enable step.

#include "engine/core/Component.h"

namespace jw::game {

class ScreenActivator : public Component {
public:
    static constexpr const char* kTypeName = "ScreenActivator";

    void ShowScreen();
    void HideScreen();
};

}  // namespace jw::game
