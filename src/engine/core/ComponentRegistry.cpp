#include "engine/core/ComponentRegistry.h"

namespace jw {

void ComponentRegistry::Register(const std::string& typeName, Factory factory) {
    _factories[typeName] = std::move(factory);
}

std::unique_ptr<Component> ComponentRegistry::Create(const std::string& typeName) const {
    auto it = _factories.find(typeName);
    return it == _factories.end() ? nullptr : it->second();
}

std::vector<std::string> ComponentRegistry::TypeNames() const {
    std::vector<std::string> names;
    for (const auto& [name, factory] : _factories) names.push_back(name);
    return names;
}

}  // namespace jw
