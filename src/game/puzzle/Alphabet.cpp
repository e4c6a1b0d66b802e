/*
 * Builds one static table of 36 character and grade pairs and answers lookups in both directions
 * by walking it from the front. The two character-to-grade lookups differ only on a miss: one
 * returns 0, the other throws.
 */
#include "game/puzzle/Alphabet.h"

#include <stdexcept>

#include <fmt/format.h>

namespace jw::game {

const std::vector<Alphabet::Entry>& Alphabet::Letters() {
    static const std::vector<Entry> table = [] {
        std::vector<Entry> t;
        t.reserve(36);
        for (int i = 0; i < 26; ++i) t.emplace_back(static_cast<char16_t>(u'A' + i), i);
        // '7' gets 107; the gap after 25 keeps grade 26, made from two 'Z', from matching a digit.
        for (int i = 0; i < 10; ++i) t.emplace_back(static_cast<char16_t>(u'0' + i), 100 + i);
        return t;
    }();
    return table;
}

int Alphabet::GradeByScan(char16_t character) {
    for (const auto& [c, grade] : Letters())
        if (c == character) return grade;
    return 0;
}

int Alphabet::GradeByKey(char16_t character) {
    for (const auto& [c, grade] : Letters())
        if (c == character) return grade;
    throw std::out_of_range(
        fmt::format("the character U+{:04X} is not in the letter table", static_cast<unsigned>(character)));
}

char16_t Alphabet::CharacterOf(int grade) {
    for (const auto& [c, g] : Letters())
        if (g == grade) return c;
    return u'\0';
}

bool Alphabet::Contains(char16_t character) {
    for (const auto& entry : Letters())
        if (entry.first == character) return true;
    return false;
}

}  // namespace jw::game
