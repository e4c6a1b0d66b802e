/*
 * Tweens a float held in shared storage and writes it to the label as a whole number.
 */
#include "game/shell/CountUp.h"

#include <cmath>
#include <memory>

#include "engine/core/Ref.h"

namespace jw::game {

tween::TweenHandle CountUp(ui::Text& label, int from, int to, float seconds, const std::string& prefix) {
    label.SetText(prefix + std::to_string(from));
    // Both lambdas hold this float, so the getter reads what the setter last wrote, even after
    // this function has returned.
    auto value = std::make_shared<float>(static_cast<float>(from));
    Ref<ui::Text> ref(&label);
    return tween::Float([value] { return *value; },
                        [value, ref, prefix](float v) {
                            *value = v;
                            // Rounds to nearest, so 9.6 shows as 10.
                            if (ui::Text* t = ref.Get()) t->SetText(prefix + std::to_string(std::lround(v)));
                        },
                        static_cast<float>(to), seconds, &label)
        .SetEase(tween::Ease::OutCubic);
}

}  // namespace jw::game
