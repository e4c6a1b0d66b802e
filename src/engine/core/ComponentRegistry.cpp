/*
 * Stores one factory per type name and calls it to make components; registering a name again
 * replaces its earlier factory.
 */
#include "engine/core/ComponentRegistry.h"

namespace jw {

void ComponentRegistry::Register(const std::string& typeName, Factory factory) {
    _factories[typeName] = std::move(factory);
}

std::unique_ptr<Component> ComponentRegistry::Create(const std::string& typeName) const {
    auto it = _factories.find(typeName);
    return it == _factories.end() ? nullptr : it->second();
}

}  // namespace jw
