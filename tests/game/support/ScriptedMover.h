#pragma once
// A mover for the flow tests: takes the letter in hand like any mechanic and lets the test decide
// when it is released. Its mechanics number is a field, so one test scene can stand for any of
// the four mechanic scenes.

#include "game/mechanics/LetterMover.h"

namespace jw::game::test {

class ScriptedMover final : public LetterMover {
    JW_COMPONENT(ScriptedMover)
public:
    Mechanic PlayedMechanic() const override { return MechanicNumbered(_mechanics); }
    void OnButtonDown() override {}
    void OnButton() override {}
    // The release every mechanic ends with; false when the gates held it back (no letter in hand,
    // or play is not on).
    bool Release();

    void Reflect(FieldVisitor& v) override { v.Field("_mechanics", _mechanics); }

private:
    int _mechanics = 1;
};

}  // namespace jw::game::test
