#pragma once
// A mover for the tests: the drag-and-drop rules of the first mechanic (slide sideways while held,
// let go to drop), under whichever mechanics number the test gives it, plus an optional throw on
// release so the throwing mechanics' road can be played without their movers.

#include <optional>

#include <glm/glm.hpp>

#include "game/mechanics/LetterMover.h"
#include "game/puzzle/JellyLetter.h"
#include "game/puzzle/LetterSpawner.h"

namespace jw::game::test {

class TestMover final : public LetterMover {
    JW_COMPONENT(TestMover)

public:
    Mechanic PlayedMechanic() const override { return MechanicNumbered(_number); }

    void OnButtonDown() override {
        if (!CanPress()) return;
        _previousFramePosition = PointerPosition();
        _isButtonDown = true;
        ++presses;
    }
    void OnButton() override {
        if (!CanHandle()) return;
        if (PointerMoved()) DragSideways();
        _previousFramePosition = PointerPosition();
        ++frames;
    }
    void OnButtonUp() override {
        if (!CanHandle()) return;
        LetterMover::OnButtonUp();
        _isButtonDown = false;
        JellyLetter& letter = *_currentJellyLetter;
        letter.DiactivateAimingMode();
        if (throwOnRelease) letter.ThrowLetter(*throwOnRelease, false);
        _currentJellyLetter = nullptr;
        _letterSpawner->MoveAimLetter(-1.0f);
        _letterSpawner->SubtractCount();
        ++releases;
    }

    void Reflect(FieldVisitor& v) override { v.Field("_number", _number); }

    std::optional<glm::vec3> throwOnRelease;
    int presses = 0;
    int frames = 0;
    int releases = 0;

private:
    int _number = 1;
};

}  // namespace jw::game::test
