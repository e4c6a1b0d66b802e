/*
 * Each time the panel is enabled, starts the inherited continue timer, writes the count of opened
 * LevelGoalText cells to the progress label, then sends the lose report. A missing label or goal
 * skips only the text.
 */
#include "game/levels/LoseScreen.h"

#include <fmt/format.h>

#include "engine/core/Scene.h"
#include "game/analytics/AllAnalytics.h"
#include "game/puzzle/LevelGoalText.h"

namespace jw::game {

std::string LoseScreen::ProgressText(int open, int total) {
    if (open <= 0) return "No letter open yet. Try again!";
    // The zero case comes first, so a one-letter word with nothing open does not read "0 of 1".
    if (open == total - 1) return fmt::format("So close! {} of {} letters open", open, total);
    return fmt::format("{} of {} letters open", open, total);
}

void LoseScreen::OnEnable() {
    StartContinueTimer();
    if (ui::Text* label = _progress.Get()) {
        if (const LevelGoalText* goal = scene().FindObjectOfType<LevelGoalText>()) {
            int open = 0;
            for (std::size_t i = 0; i < goal->CellCount(); ++i) open += goal->IsOpened(i) ? 1 : 0;
            label->SetText(ProgressText(open, static_cast<int>(goal->CellCount())));
        }
    }
    AllAnalytics::instance->SendLevelEnd("lose", true);
}

}  // namespace jw::game
