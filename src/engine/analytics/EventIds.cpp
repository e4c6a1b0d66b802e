#include "engine/analytics/EventIds.h"

#include <random>

#include <fmt/format.h>

namespace jw::analytics {

EventIds::EventIds() {
    std::random_device device;
    _session = (std::uint64_t(device()) << 32) ^ std::uint64_t(device());
    // Start the counter at a random point too, so even equal session halves rarely meet.
    _counter = (std::uint64_t(device()) << 32) ^ std::uint64_t(device());
}

std::string EventIds::Next() { return fmt::format("{:016x}{:016x}", _session, _counter++); }

}  // namespace jw::analytics
