/*
 * Converts between UTF-8 and UTF-16 by hand and upper-cases through a table of character runs.
 * UpperUtf8 chains the three steps: decode, raise each code unit, encode.
 */
#include "game/levels/TextCase.h"

#include <algorithm>
#include <cstdint>
#include <iterator>

namespace jw::game {

std::u16string TextCase::ToUtf16(std::string_view s) {
    std::u16string out;
    out.reserve(s.size());
    std::size_t i = 0;
    while (i < s.size()) {
        const auto b0 = static_cast<unsigned char>(s[i]);
        // The result for a byte that starts no valid sequence: one U+FFFD, and decoding goes on at
        // the very next byte.
        char32_t cp = 0xFFFD;
        std::size_t len = 1;
        if (b0 < 0x80) {
            cp = b0;
        } else if ((b0 >> 5) == 0x6) {
            len = 2;
        } else if ((b0 >> 4) == 0xE) {
            len = 3;
        } else if ((b0 >> 3) == 0x1E) {
            len = 4;
        }
        if (len > 1) {
            // A sequence cut off by the end of the text fails here, before a byte past the end is
            // read.
            bool ok = i + len <= s.size();
            // Masks off the length bits of the lead byte, leaving 5, 4 or 3 payload bits for
            // lengths 2, 3 and 4. C3 A9 gives 3, then 3 * 64 + 0x29 = 0xE9.
            char32_t value = b0 & (0x7F >> len);
            for (std::size_t k = 1; ok && k < len; ++k) {
                const auto b = static_cast<unsigned char>(s[i + k]);
                if ((b >> 6) != 0x2) ok = false;
                value = (value << 6) | (b & 0x3F);
            }
            if (ok) {
                cp = value;
            } else {
                // Only the lead byte is given up, so a valid character right after it is still
                // decoded.
                len = 1;
            }
        }
        // Beyond 16 bits a surrogate pair is needed: U+1F600 less 0x10000 is 0xF600, which splits
        // into D83D and DE00.
        if (cp >= 0x10000) {
            cp -= 0x10000;
            out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
            out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
        } else {
            out.push_back(static_cast<char16_t>(cp));
        }
        i += len;
    }
    return out;
}

std::string TextCase::ToUtf8(std::u16string_view s) {
    std::string out;
    out.reserve(s.size());
    for (std::size_t i = 0; i < s.size(); ++i) {
        char32_t cp = s[i];
        // Joins two units only when a high half is followed by a low half; the extra ++i then
        // steps over the second.
        if (cp >= 0xD800 && cp < 0xDC00 && i + 1 < s.size() && s[i + 1] >= 0xDC00 && s[i + 1] < 0xE000) {
            cp = 0x10000 + ((cp - 0xD800) << 10) + (s[i + 1] - 0xDC00);
            ++i;
        }
        if (cp < 0x80) {
            out.push_back(static_cast<char>(cp));
        } else if (cp < 0x800) {
            out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
            out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
        } else if (cp < 0x10000) {
            out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
            out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
        } else {
            out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
            out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
        }
    }
    return out;
}

namespace {

// Code points first..last, every stride-th one, have their capital `delta` away.
struct UpperRun {
    char16_t first;
    char16_t last;
    // Must be at least 1, since Upper divides by it; 2 suits ranges where small and capital
    // letters alternate.
    std::uint8_t stride;
    std::int32_t delta;
};

// The binary search in Upper needs these runs in ascending order and without overlap.
constexpr UpperRun kUpperRuns[] = {
#include "game/levels/UpperCaseTable.inc"
};

}  // namespace

// The Unicode simple mapping (one character to one, never "ß" to "SS"), with no culture's
// special rules: 'i' is 'I' and 'ı' is 'I' too.
char16_t TextCase::Upper(char16_t c) {
    if (c < 0x80) return (c >= u'a' && c <= u'z') ? static_cast<char16_t>(c - 0x20) : c;
    // Finds the first run whose last character is not below c, the only one that can contain it.
    const auto* run = std::lower_bound(std::begin(kUpperRuns), std::end(kUpperRuns), c,
                                       [](const UpperRun& r, char16_t v) { return r.last < v; });
    // With a run starting at 0x101, stride 2 and delta -1, 0x103 becomes 0x102, while 0x102 itself
    // is off the stride and stays.
    if (run == std::end(kUpperRuns) || c < run->first || (c - run->first) % run->stride != 0) return c;
    return static_cast<char16_t>(c + run->delta);
}

std::u16string TextCase::Upper(std::u16string_view text) {
    std::u16string out(text);
    for (char16_t& c : out) c = Upper(c);
    return out;
}

std::string TextCase::UpperUtf8(std::string_view utf8) { return ToUtf8(Upper(ToUtf16(utf8))); }

}  // namespace jw::game
