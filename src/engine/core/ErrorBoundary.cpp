#include "engine/core/ErrorBoundary.h"

#include <spdlog/spdlog.h>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

namespace jw {
namespace {
std::size_t g_caught = 0;
}

void ReportComponentError(const Component* component, const char* what) {
    ++g_caught;
    if (component) {
        spdlog::error("{} on '{}': {}", component->TypeName(), component->gameObject().Path(), what);
    } else {
        spdlog::error("engine: {}", what);
    }
}

std::size_t CaughtErrorCount() { return g_caught; }

}  // namespace jw
