#pragma once
// Creating and destroying objects from game code.

#include <optional>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/GameObject.h"

namespace jw {

// Deep copy of `original` and its subtree. References between objects inside the copied subtree
// point at the copies; references to anything outside stay as they are. The copy goes under
// `parent` (or to the root of the active scene), keeps the original's local placement unless a
// world position/rotation is given, and is awoken and enabled depth-first before this returns.
GameObject& Instantiate(const GameObject& original, Transform* parent = nullptr,
                        std::optional<glm::vec3> position = std::nullopt,
                        std::optional<glm::quat> rotation = std::nullopt);
GameObject& Instantiate(const GameObject& original, const glm::vec3& position, const glm::quat& rotation);

// Deferred to the end of the frame: OnDisable (if live), OnDestroy, then freed. Children go too.
void Destroy(GameObject* go);
void Destroy(Component* component);
void DontDestroyOnLoad(GameObject& go);

}  // namespace jw
