// Included ahead of every file of the browser build: what its libc++ lacks of C++20 and the engine
// uses, given the standard's names and meaning so the engine's own code stays as it is.
#pragma once

#ifdef __cplusplus
#include <charconv>
#include <cstring>
#include <type_traits>

#include <fmt/format.h>

namespace std {

// The shortest text that reads back as the same float (what the standard's to_chars promises).
inline to_chars_result to_chars(char* first, char* last, float value) {
    const auto out = fmt::format_to_n(first, static_cast<size_t>(last - first), "{}", value);
    if (out.size > static_cast<size_t>(last - first)) return {last, errc::value_too_large};
    return {out.out, errc{}};
}
inline to_chars_result to_chars(char* first, char* last, double value) {
    const auto out = fmt::format_to_n(first, static_cast<size_t>(last - first), "{}", value);
    if (out.size > static_cast<size_t>(last - first)) return {last, errc::value_too_large};
    return {out.out, errc{}};
}

#if !defined(__cpp_lib_bit_cast)
template <class To, class From>
requires(sizeof(To) == sizeof(From) && is_trivially_copyable_v<To> && is_trivially_copyable_v<From>) constexpr To
    bit_cast(const From& from) noexcept {
    return __builtin_bit_cast(To, from);
}
#endif

}  // namespace std
#endif
