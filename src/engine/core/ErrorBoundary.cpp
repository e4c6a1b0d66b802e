/*
 * Turns an exception caught in game code into one counted, logged line and passes that line to the
 * observer, if one is set.
 */
#include "engine/core/ErrorBoundary.h"

#include <spdlog/spdlog.h>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

namespace jw {
namespace {
std::size_t g_caught = 0;
CaughtErrorObserver g_observer = nullptr;
}  // namespace

void ReportComponentError(const Component* component, const char* what) {
    ++g_caught;
    const std::string line =
        component ? fmt::format("{} on '{}': {}", component->TypeName(), component->gameObject().Path(), what)
                  : fmt::format("engine: {}", what);
    spdlog::error("{}", line);
    // The line is a local string, so an observer that needs it later must copy it.
    if (g_observer) g_observer(line);
}

void SetCaughtErrorObserver(CaughtErrorObserver observer) { g_observer = observer; }

std::size_t CaughtErrorCount() { return g_caught; }

}  // namespace jw
