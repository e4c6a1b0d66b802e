// The level texts: what a designer's goal word and spawn sequence become, and how a win phrase is
// split and revealed word by word.

#include <gtest/gtest.h>

#include "FlowScene.h"

#include "engine/core/Paths.h"
#include "engine/storage/Prefs.h"
#include "game/levels/LevelSettings.h"
#include "game/levels/LoseScreen.h"
#include "game/levels/SimplePhrase.h"
#include "game/levels/StartScreen.h"
#include "game/levels/TextCase.h"
#include "game/puzzle/TextLabel.h"

namespace jw::game::test {
namespace {

// Only spaces, commas and stops go; a hyphen or an apostrophe stays and takes a place of its own.
// The text comes in as UTF-8 and leaves as UTF-16, so the seven bytes of "żółw" become four
// characters, and text made of separators alone becomes an empty string.
TEST(LevelTextTest, CharArrayDropsSpacesCommasAndStopsAndUpperCasesTheRest) {
    struct Case {
        const char* text;
        std::u16string chars;
    };
    const Case cases[] = {
        {"hello, world.", u"HELLOWORLD"},
        {"A-B", u"A-B"},
        {"", u""},
        {"it's 2 go", u"IT'S2GO"},
        {" , . ", u""},
        {"żółw", u"ŻÓŁW"},
        {"ёж", u"ЁЖ"},
    };
    for (const Case& c : cases) {
        // Names the case in a failure, since all cases share the one check below.
        SCOPED_TRACE(c.text);
        EXPECT_EQ(LevelSettings::GetCharArray(c.text), c.chars);
    }
}

// One character to one capital, as Unicode's simple mapping has it: no culture's special rules, no
// "ß" to "SS"; a character whose capital the fonts cannot draw stays as it is.
TEST(LevelTextTest, UpperCasingIsTheSimpleUnicodeMapping) {
    struct Case {
        char16_t from, to;
        const char* what;
    };
    // A fixed offset between small and capital letters would fail here: U+00FF goes up to U+0178,
    // and U+00F7, the division sign, sits among small letters whose capitals lie 0x20 lower, yet
    // must not turn into U+00D7.
    const Case cases[] = {
        {u'\u0131', u'I', "dotless i"},
        {u'i', u'I', "dotted i, no Turkish rule"},
        {u'\u0130', u'\u0130', "a capital stays"},
        {u'\u00B5', u'\u039C', "micro sign to capital mu"},
        {u'\u017F', u'S', "long s"},
        {u'\u00FF', u'\u0178', "y with diaeresis"},
        {u'\u00DF', u'\u00DF', "sharp s has no one-character capital"},
        {u'\u0149', u'\u0149', "n preceded by apostrophe neither"},
        {u'\u0138', u'\u0138', "kra has none"},
        {u'\u01C6', u'\u01C4', "dz with caron"},
        {u'\u01C5', u'\u01C4', "its title case too"},
        {u'\u03C2', u'\u03A3', "final sigma"},
        {u'\u03CA', u'\u03AA', "iota with dialytika"},
        {u'\u1FB3', u'\u1FBC', "alpha with ypogegrammeni"},
        {u'\u0450', u'\u0400', "ie with grave"},
        {u'\u0561', u'\u0531', "Armenian ayb"},
        {u'\u0250', u'\u2C6F', "turned a"},
        {u'\u10D0', u'\u10D0', "Georgian an: its capital is not in the fonts"},
        {u'7', u'7', "a digit"},
        {u'\u00F7', u'\u00F7', "division sign"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Compared as integers, so a failure prints the code values even for characters a console
        // cannot show.
        EXPECT_EQ(static_cast<int>(TextCase::Upper(c.from)), static_cast<int>(c.to));
    }
    // The capital may take fewer bytes than the small letter: each dotless i shrinks from two
    // bytes to one, so ten bytes become eight and the text cannot be rewritten byte for byte.
    EXPECT_EQ(TextCase::UpperUtf8("\u0131\u015F\u0131k \u00B5"), "I\u015EIK \u039C");
}

// How close a loss came: the count of open cells, with a cheer when one was missing.
TEST(LevelTextTest, TheLoseScreenSaysHowManyLettersWereOpen) {
    struct Case {
        int open, total;
        const char* text;
    };
    // None open has its own sentence. The cheer depends on the gap, not the share: 1 of 2 and 2 of
    // 3 are both one short, while 1 of 3 and 2 of 9 get the plain count.
    for (const Case& c : {Case{0, 3, "No letter open yet. Try again!"}, Case{1, 3, "1 of 3 letters open"},
                          Case{2, 3, "So close! 2 of 3 letters open"}, Case{1, 2, "So close! 1 of 2 letters open"},
                          Case{2, 9, "2 of 9 letters open"}})
        EXPECT_EQ(LoseScreen::ProgressText(c.open, c.total), c.text) << c.open << " of " << c.total;
}

// The start card opens every level: its last line names a merge of that level's first letter.
TEST(LevelTextTest, TheStartCardNamesTheMergeOfTheLevelsFirstLetter) {
    const struct {
        std::string text;
        char16_t first;
        std::string shown;
    } cases[] = {
        {"Drop a letter on its twin:\nG + G makes H", u'A', "Drop a letter on its twin:\nA + A makes B"},
        {"Drop a letter on its twin:\nG + G makes H", u'J', "Drop a letter on its twin:\nJ + J makes K"},
        {"Drop a letter on its twin:\nG + G makes H", u'Z', "Drop a letter on its twin:\nG + G makes H"},
        {"No second line", u'A', "No second line"},
    };
    // Only the line after the break is rewritten, from the letter and its successor: J gives "J +
    // J makes K". Z has no letter after it and a one-line text has nothing to replace, so both
    // come back unchanged.
    for (const auto& c : cases) EXPECT_EQ(StartScreen::WithMergeOf(c.text, c.first), c.shown) << c.text;
}

// Every space cuts, so n spaces give n + 1 words, some of them empty, and an empty text gives one
// empty word. The empty ones matter because the stored word index counts them too.
TEST(LevelTextTest, OnlyASpaceSeparatesTheWordsOfAPhrase) {
    using Words = std::vector<std::string>;
    EXPECT_EQ(SimplePhrase::SplitWords("jelly is sweet"), (Words{"jelly", "is", "sweet"}));
    EXPECT_EQ(SimplePhrase::SplitWords("a  b"), (Words{"a", "", "b"}));
    EXPECT_EQ(SimplePhrase::SplitWords(" a "), (Words{"", "a", ""}));
    EXPECT_EQ(SimplePhrase::SplitWords("well, done!"), (Words{"well,", "done!"}));
    EXPECT_EQ(SimplePhrase::SplitWords(""), (Words{""}));
}

// Gives each test its own preferences folder. A test stores the progress it needs, opens a scene
// on the same folder, then drives the phrase directly without playing the level.
class PhraseTest : public ::testing::Test {
protected:
    PhraseTest() {
        // Read once, by the first test, and kept for the rest; the counter then sets the tests'
        // folders apart.
        static const std::filesystem::path base = Paths::DataDir();
        dir = base / ("phrase-" + std::to_string(++counter));
        // Clears what an earlier run left under the same number, so a key no test has set reads as
        // missing.
        std::filesystem::remove_all(dir);
        storage::Prefs::SetInstance(std::make_unique<storage::Prefs>(dir));
    }

    std::unique_ptr<FlowScene> Open(std::vector<std::string> phrases, Mechanic mechanics = Mechanic::Drop) {
        FlowOptions o;
        o.levels = {{"only", "ab", 5, "A"}};
        o.phrases = std::move(phrases);
        o.mechanics = mechanics;
        return std::make_unique<FlowScene>(dir, o);
    }
    static SimplePhrase& Phrase(FlowScene& flow) { return *flow.Find("Canvas/Phrase").GetComponent<SimplePhrase>(); }
    static std::vector<std::string> Shown(FlowScene& flow) {
        std::vector<std::string> out;
        for (Component* label : TextLabel::Below(flow.Find("Canvas/Phrase/Words"))) {
            // Labels replaced by a newer showing may still hang below Words until their
            // destruction is carried out; counting them would list the words twice.
            if (label->gameObject().IsDestroying()) continue;
            out.push_back(TextLabel::Text(*label));
        }
        return out;
    }
    // Looked up at each call, so it follows whichever instance is set at that moment.
    static storage::Prefs& Prefs() { return storage::Prefs::Instance(); }

    std::filesystem::path dir;
    // Static because gtest builds a new fixture for each test; a plain member would start again at
    // 0 each time.
    static inline int counter = 0;
};

using Labels = std::vector<std::string>;

// The stored number is the index of the last word earned, so 1 reveals words 0 and 1. The
// placeholder is four dashes whatever the word's length: "sweet" has five letters.
TEST_F(PhraseTest, EarnedWordsAreCapitalsAndTheRestPlaceholders) {
    Prefs().SetInt("Mechanics_Phrase_1", 1);
    auto flow = Open({"jelly is very sweet"});
    Phrase(*flow).ShowCurrentPhrase();
    EXPECT_EQ(Shown(*flow), (Labels{"JELLY", "IS", "----", "----"}));
    // A second showing replaces the labels of the first.
    Phrase(*flow).ShowCurrentPhrase();
    flow->Run(0.02f);
    EXPECT_EQ(Shown(*flow), (Labels{"JELLY", "IS", "----", "----"}));
}

// Index 3 is the last of four words, so saving steps the phrase from 0, where a missing key
// starts, to 1 and sets the word index back to 0.
TEST_F(PhraseTest, TheWinThatShowsTheLastWordMovesToTheNextPhrase) {
    Prefs().SetInt("Mechanics_Phrase_1", 3);
    auto flow = Open({"jelly is very sweet", "next one"});
    Phrase(*flow).ShowCurrentPhrase();
    EXPECT_EQ(Shown(*flow), (Labels{"JELLY", "IS", "VERY", "SWEET"}));
    Phrase(*flow).SaveData();
    EXPECT_EQ(Prefs().GetInt("Phrase_ID", -1), 1);
    EXPECT_EQ(Prefs().GetInt("Mechanics_Phrase_1", -1), 0);
}

// An index past the end falls back to phrase 0 rather than wrapping: 5 modulo 3 would show "four".
// Saving then stores the phrase really shown and moves its word index from 0 to 1.
TEST_F(PhraseTest, APhraseIndexPastTheListShowsTheFirstPhrase) {
    Prefs().SetInt("Phrase_ID", 5);
    auto flow = Open({"one two", "three", "four"});
    Phrase(*flow).ShowCurrentPhrase();
    EXPECT_EQ(Shown(*flow), (Labels{"ONE", "----"}));
    EXPECT_EQ(Prefs().GetInt("Phrase_ID", -1), 5) << "showing does not rewrite it";
    Phrase(*flow).SaveData();
    EXPECT_EQ(Prefs().GetInt("Phrase_ID", -1), 0);
    EXPECT_EQ(Prefs().GetInt("Mechanics_Phrase_1", -1), 1);
}

// Phrase_ID has no mechanic in its key, while the word index does: Sling reads the key ending in
// 2, where index 2 reveals three words.
TEST_F(PhraseTest, ThePhraseIsSharedAndTheRevealedWordIsPerMechanic) {
    Prefs().SetInt("Phrase_ID", 1);  // mechanic 1 finished phrase 0
    Prefs().SetInt("Mechanics_Phrase_2", 2);
    auto flow = Open({"a b c d", "jelly is very sweet"}, Mechanic::Sling);
    Phrase(*flow).ShowCurrentPhrase();
    EXPECT_EQ(Shown(*flow), (Labels{"JELLY", "IS", "VERY", "----"}));
}

// The two spaces make three words, the middle one empty and shown as an empty label, not as
// dashes. Index 9 lies past the last word, 2, and simply reveals them all.
TEST_F(PhraseTest, ADoubleSpaceRevealsAnEmptyLabelAndAFarIndexRevealsAll) {
    Prefs().SetInt("Mechanics_Phrase_1", 9);
    auto flow = Open({"so  sweet"});
    Phrase(*flow).ShowCurrentPhrase();
    EXPECT_EQ(Shown(*flow), (Labels{"SO", "", "SWEET"}));
}

}  // namespace
}  // namespace jw::game::test
