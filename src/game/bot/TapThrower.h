#pragma once
// The tap-to-throw hand: slides the letter sideways into the lane the tap strategy picks and lets
// go; the letter flies straight ahead. After the lift it watches the letter until it first comes to
// rest and learns from that how far ahead a throw ends and how far it strays sideways, per grade.

#include <map>
#include <ostream>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Ref.h"
#include "game/bot/TapStrategy.h"
#include "game/bot/Thrower.h"

namespace jw::game {

class TapThrower final : public Thrower {
public:
    void Throw(const ThrowContext& context, PointerScript& script) override;

private:
    // What throws of one grade down bare lanes did: how far to the side of the lane they were
    // at each depth, and how deep they ended.
    struct Learnt {
        std::vector<float> stray;  // per kDepthStep of depth
        float reach = 11.0f;
        int samples = 0;
        float StrayAt(float ahead) const;
    };
    static constexpr float kDepthStep = 0.5f;
    // One more frame of watching the thrown letter; goes on until it rests, merges or time is up.
    void Watch(PointerScript& script, int frame);
    void LearnFromLastThrow();

    std::map<int, Learnt> _learnt;
    Ref<JellyLetter> _thrown;
    int _thrownGrade = -1;
    float _thrownLane = 0.0f;
    bool _thrownBare = false;  // nothing lay in its lane: what it does is the throw's own
    float _startZ = 0.0f;
    bool _watched = false;  // it came to rest without merging
    std::vector<glm::vec2> _path;  // depth, stray from its lane, frame by frame
    std::ostream* _trace = nullptr;
};

}  // namespace jw::game
