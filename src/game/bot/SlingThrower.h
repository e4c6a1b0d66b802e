#pragma once
// The slingshot's hand: presses anywhere on the press area, pulls the on-screen joystick back and
// sideways so the letter flies onto its target, and lets go. Where it aims comes from the
// slingshot strategy; the pull for a target from SlingAim, with the letter's reach (flight and
// slide per unit of pull) learnt from where each thrown letter first comes to rest.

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
        glm::vec2 release{0.0f};
        glm::vec2 direction{0.0f};
        glm::vec2 target{0.0f};
        float seconds = 0.0f;
        bool landed = false;
        bool telling = false;  // thrown at open ground: worth learning from
        glm::vec3 last{0.0f};
        int still = 0;
    };
    void Follow(PointerScript& script, std::ostream* trace);
    void Learn(const Flight& flight, glm::vec2 rest, std::ostream* trace);
    void LearnFall(const Flight& flight, glm::vec2 touch);

    float _reach = 19.5f;  // to where the letter rests
    float _fall = 7.2f;    // to where the flight comes down to a letter's height
    int _samples = 0;
    Flight _flight;
};

}  // namespace jw::game
