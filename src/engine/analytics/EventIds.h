// Hands out event ids: 64 random bits drawn once per process, then a 64-bit counter, as 32 hex digits.
// Two processes collide only if their random halves do (about one in 2^64 for a pair), and one
// process never repeats itself.
#pragma once

#include <cstdint>
#include <string>

namespace jw::analytics {

class EventIds {
public:
    EventIds();
    std::string Next();

private:
    std::uint64_t _session = 0;
    std::uint64_t _counter = 0;
};

}  // namespace jw::analytics
