/*
 * Normalizes the designer's typed text into the characters the puzzle uses.
 */
#include "game/levels/LevelSettings.h"

#include <algorithm>

#include "game/levels/TextCase.h"

namespace jw::game {

LevelSettings::CharArray LevelSettings::GetCharArray(const std::string& text) {
    std::u16string chars = TextCase::ToUtf16(text);
    // For example, "a, b." becomes "ab" here and "AB" on return.
    for (char16_t removed : {u' ', u',', u'.'}) std::erase(chars, removed);
    return TextCase::Upper(chars);
}

}  // namespace jw::game
