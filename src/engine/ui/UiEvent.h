#pragma once
// A UI event such as a button's click: the calls bound in scene data (kept and cloned with the
// component) and listeners added by code at run time (not saved, not cloned). Invoking runs the
// bound calls in order, then the listeners in the order they were added; each runs in its own
// error boundary, so a broken binding does not keep the others from running.

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/ui/MethodBinding.h"

namespace jw {
class Component;
}

namespace jw::ui {

class UiEvent {
public:
    using Listener = std::function<void()>;

    // Returns an id for RemoveListener.
    int AddListener(Listener listener);
    void RemoveListener(int id);
    void RemoveAllListeners() { _listeners.clear(); }
    std::size_t listenerCount() const { return _listeners.size(); }

    std::vector<MethodBinding>& calls() { return _calls; }
    const std::vector<MethodBinding>& calls() const { return _calls; }

    // `owner` names the component in error reports. Listeners added or removed by a listener
    // take effect from the next invocation.
    void Invoke(const Component* owner) const;
    // One line per bound call that cannot be made as things stand.
    std::vector<std::string> Problems() const;

    void Reflect(FieldVisitor& v) { v.Field("_calls", _calls); }

private:
    std::vector<MethodBinding> _calls;
    std::vector<std::pair<int, Listener>> _listeners;
    int _nextId = 1;
};

}  // namespace jw::ui
