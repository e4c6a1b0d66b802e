/*
 * Turns a target and a "Type.Method" string into a callable, or into a message saying why there is
 * none. Resolve checks the target, splits the name, tries the built-in GameObject case, then asks
 * the matching component for its list; Invoke resolves and calls at once.
 */
#include "engine/ui/MethodBinding.h"

#include <stdexcept>

#include <fmt/format.h>

namespace jw::ui {
namespace {

std::string Names(const MethodList& list) {
    std::string out;
    for (const MethodList::Method& m : list.methods()) out += (out.empty() ? "" : ", ") + m.name;
    return out.empty() ? "none" : out;
}

}  // namespace

MethodBinding::Resolved MethodBinding::Resolve() const {
    GameObject* go = target.Get();
    if (!go) {
        // An id with no object behind it means destroyed; no id means never set.
        return {{},
                target.Id() ? fmt::format("the target of '{}' has been destroyed", method)
                            : fmt::format("'{}' has no target object", method)};
    }
    // The last dot splits, so "A.B.C" is type "A.B" and method "C"; a dot at either end is
    // refused.
    const auto dot = method.rfind('.');
    if (dot == std::string::npos || dot == 0 || dot + 1 == method.size())
        return {{}, fmt::format("method '{}' on '{}' should read 'Type.Method'", method, go->Path())};
    const std::string type = method.substr(0, dot);
    const std::string name = method.substr(dot + 1);

    if (type == "GameObject") {
        if (name == "SetActive") {
            const bool active = arguments.boolValue;
            return {[go, active] { go->SetActive(active); }, {}};
        }
        return {{}, fmt::format("'GameObject.{}' is not a method a binding can call (SetActive is)", name)};
    }

    for (const auto& component : go->components()) {
        // The first live component of the type decides; a second one is not tried.
        if (component->IsDestroying() || type != component->TypeName()) continue;
        auto* named = dynamic_cast<INamedMethods*>(component.get());
        if (!named) return {{}, fmt::format("{} on '{}' lists no methods to bind", type, go->Path())};
        MethodList list;
        named->ListMethods(list);
        const MethodList::Method* m = list.Find(name);
        if (!m) {
            return {{}, fmt::format("{} on '{}' has no method '{}' (it has: {})", type, go->Path(), name, Names(list))};
        }
        // The call is copied out because m points into the local list, which ends here.
        return {[call = m->call, args = arguments] { call(args); }, {}};
    }
    return {{}, fmt::format("'{}' has no {} component for '{}'", go->Path(), type, method)};
}

void MethodBinding::Invoke() const {
    Resolved r = Resolve();
    if (!r.call) throw std::runtime_error(r.error);
    r.call();
}

}  // namespace jw::ui
