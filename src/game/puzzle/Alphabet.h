#pragma once
// The one table between the characters of level texts and letter grades: 'A'..'Z' are 0..25 and
// '0'..'9' are 100..109, in that insertion order, which is also the order every scan visits them.
// Merging two letters of grade g makes grade g + 1, so the grade also indexes the spawner's
// template array.

#include <string>
#include <utility>
#include <vector>

namespace jw::game {

class Alphabet {
public:
    Alphabet() = delete;

    using Entry = std::pair<char16_t, int>;

    // Built once on first use and never changed; the order is the insertion order above.
    static const std::vector<Entry>& Letters();

    // Scan for the first entry with this character; a character outside the table gives the
    // empty entry's grade, 0 (the letter 'A'). Used when spawning from a spawn sequence.
    static int GradeByScan(char16_t character);
    // Keyed lookup; a character outside the table throws std::out_of_range naming it. Used when
    // building the goal word's cells.
    static int GradeByKey(char16_t character);
    // Scan for the first entry with this grade; a grade without a character (26 after two 'Z',
    // 110 after two '9') gives the character with code 0, which no goal word contains.
    static char16_t CharacterOf(int grade);
    // Whether the table holds the character (for checking level texts when they load).
    static bool Contains(char16_t character);
};

}  // namespace jw::game
