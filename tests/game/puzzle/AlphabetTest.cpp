// The grade table: the four lookups and its fixed order.

#include <stdexcept>

#include <gtest/gtest.h>

#include "game/puzzle/Alphabet.h"

namespace jw::game {
namespace {

// A miss gives 0, the same grade as 'A', so a caller cannot tell the two apart from the result.
// Digits count from 100, which makes '7' 107, and a lower-case 'q' misses because nothing folds
// its case.
TEST(Alphabet, CharacterToGradeByScanFallsBackToA) {
    const struct {
        char16_t c;
        int grade;
    } cases[] = {{u'A', 0}, {u'Q', 16}, {u'Z', 25}, {u'0', 100}, {u'7', 107}, {u'9', 109},
                 {u'?', 0}, {u'q', 0},  {u' ', 0},  {u'\0', 0},  {u'Ж', 0}};
    for (const auto& c : cases) EXPECT_EQ(Alphabet::GradeByScan(c.c), c.grade) << static_cast<int>(c.c);
}

// The keyed lookup agrees with the scan on characters in the table, but throws on a miss instead
// of answering 0.
TEST(Alphabet, KeyedLookupRefusesCharactersOutsideTheTable) {
    EXPECT_EQ(Alphabet::GradeByKey(u'Q'), 16);
    EXPECT_EQ(Alphabet::GradeByKey(u'5'), 105);
    EXPECT_THROW(Alphabet::GradeByKey(u'-'), std::out_of_range);
    EXPECT_THROW(Alphabet::GradeByKey(u'a'), std::out_of_range);
}

// Grades 26 to 99 belong to no character; 26 and 99 test both ends of that gap, 110 and -1 the
// outside of the table.
TEST(Alphabet, GradeToCharacterGivesCodeZeroForGradesWithoutOne) {
    const struct {
        int grade;
        char16_t c;
    } cases[] = {{0, u'A'},   {16, u'Q'},  {25, u'Z'},   {100, u'0'}, {109, u'9'},
                 {26, u'\0'}, {99, u'\0'}, {110, u'\0'}, {-1, u'\0'}};
    for (const auto& c : cases) EXPECT_EQ(Alphabet::CharacterOf(c.grade), c.c) << c.grade;
}

TEST(Alphabet, TableHoldsLettersThenDigitsAndMergingStaysInsideEachRun) {
    const auto& table = Alphabet::Letters();
    ASSERT_EQ(table.size(), 36u);
    EXPECT_EQ(table.front(), Alphabet::Entry(u'A', 0));
    EXPECT_EQ(table[25], Alphabet::Entry(u'Z', 25));
    EXPECT_EQ(table[26], Alphabet::Entry(u'0', 100));
    EXPECT_EQ(table.back(), Alphabet::Entry(u'9', 109));
    // Comparing addresses shows that both calls return the same table, not a copy.
    EXPECT_EQ(&table, &Alphabet::Letters());
    // 'Y' + 'Y' is 'Z', '8' + '8' is '9'; letters never become digits.
    EXPECT_EQ(Alphabet::CharacterOf(Alphabet::GradeByScan(u'Y') + 1), u'Z');
    EXPECT_EQ(Alphabet::CharacterOf(Alphabet::GradeByScan(u'8') + 1), u'9');
    // 'Z' is 25, and 25 + 1 = 26 falls into the gap before the digits at 100, so the result is
    // code zero and not '0'.
    EXPECT_EQ(Alphabet::CharacterOf(Alphabet::GradeByScan(u'Z') + 1), u'\0');
}

}  // namespace
}  // namespace jw::game
