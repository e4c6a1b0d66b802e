#pragma once
// A small arena for one throwing mechanic, written as a scene file and loaded the way the game loads
// its own: the services, a floor on the landing layer with a back wall, the spawner with the game's
// letter templates, its spawn point and a solver turned half a turn about the vertical axis (so
// throws fly along the aim), the press area, one level, and what the mechanic needs besides: the
// slingshot's rope, aim line and joystick; the launcher's preview with its obstacles and ghost;
// tap-to-throw's aim line. The engine runs headless on the real solver and physics.

#include <memory>
#include <string>

#include <glm/glm.hpp>

#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "game/mechanics/LetterMover.h"
#include "game/puzzle/JellyLetter.h"
#include "game/puzzle/LetterSpawner.h"

namespace jw::render {
class LineRenderer;
}

namespace jw::game::test {

class ThrowRig {
public:
    // The slingshot, the launcher or tap-to-throw. With `weighedLetters` every letter
    // particle weighs what the launcher's throw assumes (1000 × Δt / 38 kg), so that the push of a
    // throw gives the letter the velocity the preview's ghost takes from its impulse.
    explicit ThrowRig(Mechanic mechanic, int moveCount = 10, bool weighedLetters = false);
    ~ThrowRig();
    ThrowRig(const ThrowRig&) = delete;
    ThrowRig& operator=(const ThrowRig&) = delete;

    // The arena's extent: the floor's top is y 0, the back wall's face z kBackWallZ.
    static constexpr float kHalfWidth = 12.0f;
    static constexpr float kBackWallZ = 30.0f;
    static constexpr float kPressX = 270.0f;
    static constexpr float kPressY = 480.0f;

    Engine& engine() { return *_engine; }
    Scene& scene() { return *_scene; }
    LetterSpawner& spawner() const;
    LetterMover& mover() const;
    template <class T> T& mover() const { return dynamic_cast<T&>(mover()); }
    GameObject& Find(const std::string& path) const;
    render::LineRenderer& Line(const std::string& path) const;

    // Level.Init with the spawner and the mover made active; runs until the letter is in hand.
    JellyLetter& StartWithLetterInHand();
    void Run(float seconds, float dt = 0.02f);
    // The finger on the press area at (x, y) pixels, moved in one frame, lifted.
    void Press(glm::vec2 at = {kPressX, kPressY});
    void MoveTo(glm::vec2 to);
    void Lift();
    // Moves in steps of at most `step` pixels, one frame each.
    void Drag(glm::vec2 to, float step = 20.0f);

    // Whether "release" is playing on the audio manager.
    bool ReleaseSounding() const;
    // Stops every sound, so the next check sees only what comes after.
    void SilenceSounds() const;

private:
    std::unique_ptr<Engine> _engine;
    Scene* _scene = nullptr;
    glm::vec2 _pointer{kPressX, kPressY};
};

}  // namespace jw::game::test
