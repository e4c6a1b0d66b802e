/*
 * Queues pointer steps and plays the front one into the input, one frame's share per Feed call.
 * Queuing only appends. The position and button state change when Feed reaches a step, so a glide
 * starts wherever the pointer is by then.
 */
#include "game/bot/PointerScript.h"

#include <algorithm>

#include "engine/input/Input.h"

namespace jw::game {

void PointerScript::Press(glm::vec2 pixel) { _steps.push_back({Step::Kind::Press, pixel, 1}); }

void PointerScript::MoveTo(glm::vec2 pixel, int frames) {
    // At least one frame, since Feed divides by the count.
    _steps.push_back({Step::Kind::Move, pixel, std::max(frames, 1)});
}

void PointerScript::Release() { _steps.push_back({Step::Kind::Release, {}, 1}); }

void PointerScript::Wait(int frames) {
    if (frames > 0) _steps.push_back({Step::Kind::Wait, {}, frames});
}

void PointerScript::Click(glm::vec2 pixel) {
    Press(pixel);
    Release();
}

void PointerScript::Then(std::function<void(PointerScript&)> next) {
    _steps.push_back({Step::Kind::Call, {}, 1, std::move(next)});
}

void PointerScript::Feed(input::Input& input) {
    if (_steps.empty()) return;
    Step& step = _steps.front();
    if (step.kind == Step::Kind::Call) {
        // Taken out before the pop destroys the step; the callback may then queue steps or clear
        // the script.
        const auto next = std::move(step.next);
        _steps.pop_front();
        if (next) next(*this);
        return;
    }
    switch (step.kind) {
        case Step::Kind::Press:
            _position = step.target;
            input.MouseMoved(_position);
            input.MouseButton(0, true, _position);
            _down = true;
            break;
        // A 30 pixel glide over 3 frames moves 30/3, 20/2, then 10/1.
        case Step::Kind::Move:
            // The remaining distance over the remaining frames, so the glide ends exactly there.
            _position += (step.target - _position) / static_cast<float>(step.frames);
            input.MouseMoved(_position);
            break;
        case Step::Kind::Release:
            // With no button down nothing is sent, yet the frame is spent.
            if (_down) input.MouseButton(0, false, _position);
            _down = false;
            break;
        case Step::Kind::Wait:
        case Step::Kind::Call:
            break;
    }
    if (--step.frames <= 0) _steps.pop_front();
}

}  // namespace jw::game
