#pragma once
// The slingshot's hand: presses anywhere on the press area, pulls the on-screen joystick back and
// sideways so the letter flies onto its target, and lets go. Where it aims comes from the
// slingshot strategy; the pull for a target from SlingAim, with the letter's reach (flight and
// slide per unit of pull) learnt from where each thrown letter first comes to rest.

#include <map>

#include <glm/glm.hpp>

#include "engine/core/Ref.h"
#include "game/bot/SlingAim.h"
#include "game/bot/Thrower.h"

namespace jw::game {

class SlingThrower final : public Thrower {
public:
    void Throw(const ThrowContext& context, PointerScript& script) override;

private:
    struct Flight {
        Ref<JellyLetter> letter;
        int grade = 0;
        glm::vec2 release{0.0f};
        glm::vec2 direction{0.0f};
        glm::vec2 target{0.0f};
        float seconds = 0.0f;
        bool landed = false;
    };
    void Follow(PointerScript& script, std::ostream* trace);
    void Learn(const Flight& flight, glm::vec2 rest, std::ostream* trace);
    float ReachOf(int grade) const;

    float _reach = 9.0f;           // all grades so far
    int _samples = 0;
    std::map<int, glm::vec2> _bias;  // per grade: where its letters rest against the plain model
    Flight _flight;
};

}  // namespace jw::game
