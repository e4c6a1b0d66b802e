// When to try the collector again after failures: 2 s, 4 s, 8 s ... up to a ceiling, reset by a success.
#pragma once

#include <chrono>

namespace jw::analytics {

class Backoff {
public:
    using Clock = std::chrono::steady_clock;

    Backoff(Clock::duration first, Clock::duration ceiling) : _first(first), _ceiling(ceiling) {}

    void Failed(Clock::time_point now);
    void Succeeded() {
        _failures = 0;
        _readyAt = {};
    }

    bool Ready(Clock::time_point now) const { return _failures == 0 || now >= _readyAt; }
    Clock::time_point ReadyAt() const { return _readyAt; }
    int Failures() const { return _failures; }

private:
    Clock::duration _first;
    Clock::duration _ceiling;
    int _failures = 0;
    Clock::time_point _readyAt{};
};

}  // namespace jw::analytics
