#pragma once
// The one boundary around every call from the engine into game code: hooks, tween completions, UI
// events, contact reports. An exception is logged as "Type on 'Object/Path': what" and the frame
// goes on; the operation that threw simply stops at that step.

#include <exception>
#include <string>
#include <utility>

namespace jw {

class Component;

void ReportComponentError(const Component* component, const char* what);

template <class F> void Guarded(const Component* component, F&& call) noexcept {
    try {
        std::forward<F>(call)();
    } catch (const std::exception& e) { ReportComponentError(component, e.what()); } catch (...) {
        ReportComponentError(component, "unknown exception");
    }
}

// How many errors the boundary has caught since start; tests read it.
std::size_t CaughtErrorCount();

// Told every caught error's logged line after it is logged (the replay recorder keeps the input
// that led to it). One observer; nullptr removes it.
using CaughtErrorObserver = void (*)(const std::string& line);
void SetCaughtErrorObserver(CaughtErrorObserver observer);

}  // namespace jw
