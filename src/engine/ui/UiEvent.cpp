/*
 * Stores code listeners under numeric ids and runs them after the calls bound in data. Invoke
 * works on copies of both lists, while Problems resolves the bound calls without making them, so
 * bad bindings can be listed ahead of time.
 */
#include "engine/ui/UiEvent.h"

#include <fmt/format.h>

#include "engine/core/ErrorBoundary.h"

namespace jw::ui {

int UiEvent::AddListener(Listener listener) {
    // Ids count up and are not handed out again after a removal, so removing a stale id cannot hit
    // a newer listener.
    const int id = _nextId++;
    _listeners.emplace_back(id, std::move(listener));
    return id;
}

void UiEvent::RemoveListener(int id) {
    std::erase_if(_listeners, [id](const auto& l) { return l.first == id; });
}

void UiEvent::Invoke(const Component* owner) const {
    // Both lists are copied before anything runs, since a handler that changed the live vectors
    // would invalidate the iteration.
    const std::vector<MethodBinding> calls = _calls;
    const auto listeners = _listeners;
    for (const MethodBinding& call : calls) Guarded(owner, [&] { call.Invoke(); });
    for (const auto& [id, listener] : listeners) {
        // Calling an empty std::function would throw, so empty listeners are passed over.
        if (listener) Guarded(owner, listener);
    }
}

std::vector<std::string> UiEvent::Problems() const {
    std::vector<std::string> out;
    for (std::size_t i = 0; i < _calls.size(); ++i) {
        const MethodBinding::Resolved r = _calls[i].Resolve();
        if (!r.call) out.push_back(fmt::format("_calls[{}]: {}", i, r.error));
    }
    return out;
}

}  // namespace jw::ui
