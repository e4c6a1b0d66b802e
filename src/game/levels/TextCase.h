#pragma once
// The level texts' character work: UTF-8 from the files to UTF-16 code units (the characters the
// grade table speaks) and back, and upper-casing by the Unicode simple mapping for every character
// the game's fonts draw (tools/textcase/make_upper_table.pl writes the table).

#include <string>
#include <string_view>

namespace jw::game {

class TextCase {
public:
    TextCase() = delete;

    // Malformed bytes become U+FFFD, so a bad file gives a visible character instead of a crash.
    static std::u16string ToUtf16(std::string_view utf8);
    static std::string ToUtf8(std::u16string_view utf16);
    static char16_t Upper(char16_t c);
    static std::u16string Upper(std::u16string_view text);
    static std::string UpperUtf8(std::string_view utf8);
};

}  // namespace jw::game
