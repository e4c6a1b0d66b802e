/*
 * Converts keys to names and back through one table indexed by the key's numeric value, so both
 * directions share the same spelling.
 */
#include "engine/input/Key.h"

#include <array>
#include <cctype>

namespace jw::input {
namespace {

// Entries must stay in the order of the Key enum: inserting a key there without its name here
// shifts every later name.
constexpr std::array<std::string_view, static_cast<std::size_t>(Key::Count)> kNames = {
    "Unknown", "Escape", "Enter", "Space", "Backspace", "Tab", "Left", "Right", "Up",  "Down", "F1", "F2",
    "F3",      "F4",     "F5",    "F6",    "F7",        "F8",  "F9",   "F10",   "F11", "F12",  "A",  "B",
    "C",       "D",      "E",     "F",     "G",         "H",   "I",    "J",     "K",   "L",    "M",  "N",
    "O",       "P",      "Q",     "R",     "S",         "T",   "U",    "V",     "W",   "X",    "Y",  "Z",
    "0",       "1",      "2",     "3",     "4",         "5",   "6",    "7",     "8",   "9",
};

bool SameIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        // The casts matter: tolower is undefined for a negative char other than EOF.
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    }
    return true;
}

}  // namespace

std::string_view KeyName(Key key) {
    const auto i = static_cast<std::size_t>(key);
    return i < kNames.size() ? kNames[i] : kNames[0];
}

Key KeyFromName(std::string_view name) {
    // The matching index is the key itself: "f1" matches entry 10, which is Key::F1.
    for (std::size_t i = 1; i < kNames.size(); ++i)
        if (SameIgnoringCase(kNames[i], name)) return static_cast<Key>(i);
    // Accepted on input only; KeyName gives "Escape" for both.
    if (SameIgnoringCase(name, "Esc") || SameIgnoringCase(name, "Back")) return Key::Escape;
    if (SameIgnoringCase(name, "Return")) return Key::Enter;
    return Key::Unknown;
}

}  // namespace jw::input
