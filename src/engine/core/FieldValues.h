#pragma once
// A component's reflected fields captured as plain values, in visiting order. Cloning records the
// original's fields and plays them into the copy, remapping references on the way.

#include <functional>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "engine/core/Reflect.h"

namespace jw {

class Component;
struct FieldValue;
struct FieldList {
    std::vector<FieldValue> items;
};
struct AssetValue {
    std::string name;
    std::shared_ptr<void> asset;
};
struct FieldValue : std::variant<bool, int, float, std::string, glm::vec2, glm::vec3, glm::vec4, glm::quat, ObjectId,
                                 AssetValue, FieldList> {
    using variant::variant;
};

// Records every field of `c` (and of nested structs and lists) into values.
std::vector<FieldValue> RecordFields(Component& c);
// Plays recorded values into `c`, which must be of the same type. References pass through `remap`.
void ApplyFields(Component& c, const std::vector<FieldValue>& values, const std::function<ObjectId(ObjectId)>& remap);

}  // namespace jw
