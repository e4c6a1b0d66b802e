#pragma once
// A queue of pointer actions fed to the input module one frame at a time, as a mouse would: press
// somewhere, glide to another point over some frames, release, wait. The bot plays through it and
// scene tests script their drags with it, so both go down the player's own input path.

#include <deque>
#include <functional>

#include <glm/glm.hpp>

namespace jw::input {
class Input;
}

namespace jw::game {

class PointerScript {
public:
    // Each action takes one frame unless it says otherwise.
    void Press(glm::vec2 pixel);
    // A straight glide, one equal step on each of `frames` frames (at least one).
    void MoveTo(glm::vec2 pixel, int frames);
    void Release();
    void Wait(int frames);
    // Press and release on the next frame, where the press was.
    void Click(glm::vec2 pixel);
    // Runs `next` when the script gets there (taking that frame), so a hand can look at what the
    // steps so far did before it goes on; what `next` adds goes at the end of the script.
    void Then(std::function<void(PointerScript&)> next);

    bool Idle() const { return _steps.empty(); }
    void Clear() { _steps.clear(); }
    glm::vec2 position() const { return _position; }

    // This frame's share of the script into `input`. Call it once a frame, after the frame that
    // should see the previous share.
    void Feed(input::Input& input);

private:
    struct Step {
        enum class Kind { Press, Move, Release, Wait, Call } kind;
        glm::vec2 target{0.0f};
        int frames = 1;
        std::function<void(PointerScript&)> next;
    };
    std::deque<Step> _steps;
    glm::vec2 _position{0.0f};
    bool _down = false;
};

}  // namespace jw::game
