#pragma once
// Component types by name, for scene files. Each module registers its own in its Install(Engine&).

#include <functional>
#include <map>
#include <memory>
#include <string>

#include "engine/core/Component.h"

namespace jw {

class ComponentRegistry {
public:
    using Factory = std::function<std::unique_ptr<Component>()>;

    template <class T> void Register() {
        Register(T::kTypeName, [] { return std::make_unique<T>(); });
    }
    void Register(const std::string& typeName, Factory factory);

    bool Has(const std::string& typeName) const { return _factories.count(typeName) != 0; }
    // nullptr for an unknown type name.
    std::unique_ptr<Component> Create(const std::string& typeName) const;

private:
    std::map<std::string, Factory> _factories;
};

}  // namespace jw
