#pragma once
// The keys the game can bind. The platform maps its key codes onto these (Android's back button
// arrives as Escape); scene files name them by the strings KeyName gives.

#include <cstdint>
#include <string_view>

namespace jw::input {

enum class Key : std::uint8_t {
    Unknown,
    Escape,  // back / pause
    Enter,
    Space,
    Backspace,
    Tab,
    Left,
    Right,
    Up,
    Down,
    F1,
    F2,
    F3,
    F4,
    F5,
    F6,
    F7,
    F8,
    F9,
    F10,
    F11,
    F12,
    A,
    B,
    C,
    D,
    E,
    F,
    G,
    H,
    I,
    J,
    K,
    L,
    M,
    N,
    O,
    P,
    Q,
    R,
    S,
    T,
    U,
    V,
    W,
    X,
    Y,
    Z,
    Num0,
    Num1,
    Num2,
    Num3,
    Num4,
    Num5,
    Num6,
    Num7,
    Num8,
    Num9,
    Count
};

std::string_view KeyName(Key key);
// Case-insensitive; Key::Unknown for a name that is not a key.
Key KeyFromName(std::string_view name);

}  // namespace jw::input
