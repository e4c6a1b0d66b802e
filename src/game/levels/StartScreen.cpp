/*
 * Rewrites the last line of the card's hint with a merge of the level's first spawn letter. The
 * new line holds no line break, so a later call replaces just that line again.
 */
#include "game/levels/StartScreen.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Text.h"
#include "game/levels/Level.h"
#include "game/levels/LevelSettings.h"

namespace jw::game {

std::string StartScreen::WithMergeOf(const std::string& text, char16_t first) {
    const std::size_t lineBreak = text.rfind('\n');
    // 'Z' is excluded because it has no letter after it.
    if (lineBreak == std::string::npos || first < u'A' || first >= u'Z') return text;
    const char letter = static_cast<char>(first);
    // Keeps the line break itself: "Throw!\nold" with 'C' becomes "Throw!\nC + C makes D".
    return text.substr(0, lineBreak + 1) + letter + " + " + letter + " makes " + static_cast<char>(letter + 1);
}

void StartScreen::NameTheMergeOf(const Level& level) {
    const Transform* hintObject = transform().Find("Card/Hint");
    ui::Text* hint = hintObject ? hintObject->gameObject().GetComponent<ui::Text>() : nullptr;
    const LevelSettings* settings = level.Settings();
    if (!hint || !settings) return;
    const auto sequence = settings->GetSpawnSequence();
    if (!sequence.empty()) hint->SetText(WithMergeOf(hint->text(), sequence[0]));
}

}  // namespace jw::game
