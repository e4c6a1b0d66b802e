#pragma once
// Scene glue for the tutorial: the tutorial reads its level number from "Global Level ID", which
// the level flow never writes (it keeps one number per mechanic). Bound just before
// TutorialManager.ActivateTutorial, this copies the current mechanic's number there, so the hints
// follow the level the player is on instead of always reading level 1.

#include "engine/core/Component.h"
#include "engine/ui/MethodList.h"

namespace jw::game {

class TutorialLevelSync final : public Component, public ui::INamedMethods {
    JW_COMPONENT(TutorialLevelSync)

public:
    static constexpr const char* kKey = "Global Level ID";

    void CopyLevel();

    void ListMethods(ui::MethodList& m) override { m.Add("CopyLevel", this, &TutorialLevelSync::CopyLevel); }
};

}  // namespace jw::game
