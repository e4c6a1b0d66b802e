#pragma once
// The tap-to-throw hand: slides the letter sideways into the lane the tap strategy picks and lets
// go; the letter flies straight ahead. After the lift it watches the letter frame by frame: a throw
// that met nothing on its way shows the path that letter's grade takes by itself (how it comes
// down, slides on and rolls off its lane), and the next throws of that grade are planned along the
// last few such paths. A letter of the grade just thrown, which came to rest, goes down the same
// lane: the same throw takes the same path and meets its twin at the end of it; only a lane whose
// merge lands against a letter of the next grade beats that.

#include <map>
#include <ostream>
#include <vector>

#include "engine/core/Ref.h"
#include "game/bot/TapStrategy.h"
#include "game/bot/Thrower.h"

namespace jw::game {

class TapThrower final : public Thrower {
public:
    void Throw(const ThrowContext& context, PointerScript& script) override;

private:
    // One more frame of watching the thrown letter; goes on until it rests, merges or time is up.
    void Watch(PointerScript& script, int frame);
    void LearnFromLastThrow();

    // Per grade, the latest first: throws that met nothing on their way, or a first guess from one
    // that brushed a letter.
    std::map<int, std::vector<TapStrategy::Path>> _paths;
    std::map<int, bool> _knownClean;  // the kept paths come from throws that met nothing
    Ref<JellyLetter> _thrown;
    Ref<JellyLetter> _previous;  // the last throw, once it has come to rest
    int _previousGrade = -1;
    float _previousLane = 0.0f;
    int _thrownGrade = -1;
    float _thrownLane = 0.0f;
    float _thrownSolid = 0.0f;      // how far ahead its lane was open
    std::vector<glm::vec2> _lying;  // where the arena's letters lay when it was thrown
    TapStrategy::Path _path;        // its way so far, from its lane
    float _startZ = 0.0f;
    int _slowFrames = 0;
    std::ostream* _trace = nullptr;
};

}  // namespace jw::game
