#pragma once
// One mechanic's hand for the bot. The bot waits until the letter in hand has arrived at the aiming
// point and the arena has calmed after the last throw, then asks the mechanic's thrower to script
// the pointer for the next throw: where to press, how to move, when to lift. A thrower sees the
// scene as a player sees the screen and may keep what it learns from one throw to the next; one
// that aims by what it sees while the pointer is down (a preview, a letter pulled back) goes on
// from PointerScript::Then.

#include <iosfwd>
#include <memory>

#include "game/bot/DropStrategy.h"
#include "game/bot/PointerScript.h"
#include "game/puzzle/Mechanic.h"

namespace jw {
class Scene;
}

namespace jw::game {

class JellyLetter;
class LetterMover;
class SpawnPoint;

struct ThrowContext {
    Scene& scene;
    LetterMover& mover;
    JellyLetter& letter;       // in hand, at the aiming point
    const SpawnPoint& points;  // the aiming point and the limits of sideways movement
    // The soft letters lying in the arena (not the one in hand or the one waiting), with which of
    // them still lead to a closed cell of the word; surfaceAt casts down onto the arena.
    const DropStrategy::Arena& arena;
    bool needed;                    // the letter in hand still leads to a closed cell
    std::ostream* trace = nullptr;  // a line per throw goes here when tracing
};

class Thrower {
public:
    virtual ~Thrower() = default;
    // Scripts one throw of the letter in hand. The context holds only for this call.
    virtual void Throw(const ThrowContext& context, PointerScript& script) = 0;

    // The thrower of that mechanic; null for None.
    static std::unique_ptr<Thrower> For(Mechanic mechanic);

protected:
    // A sideways slide of `dx` pixels over the press area, centred on the screen so it stays on
    // it, then `hold` frames still and the lift: how the drag-and-drop and tap hands let go.
    static void SlideAndLetGo(PointerScript& script, float dx, int hold);
};

}  // namespace jw::game
