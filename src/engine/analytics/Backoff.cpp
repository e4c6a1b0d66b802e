/*
 * Turns the count of failures since the last success into the next retry time.
 */
#include "engine/analytics/Backoff.h"

#include <algorithm>

namespace jw::analytics {

void Backoff::Failed(Clock::time_point now) {
    Clock::duration wait = _first;
    // Stopping at the ceiling keeps a long streak from overflowing the duration.
    for (int i = 0; i < _failures && wait < _ceiling; ++i) wait *= 2;
    _readyAt = now + std::min(wait, _ceiling);
    ++_failures;
}

}  // namespace jw::analytics
