#pragma once
// Placement of a game object: local position, rotation and scale under an optional parent, with
// the world values derived on demand. Left-handed, x right, y up, z forward; Euler(x, y, z)
// applies z, then x, then y, and reads back in [0, 360).

#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Component.h"

namespace jw {

class Transform final : public Component {
    JW_COMPONENT(Transform)

public:
    Transform* parent() const { return _parent; }
    const std::vector<Transform*>& children() const { return _children; }
    int childCount() const { return static_cast<int>(_children.size()); }
    Transform* GetChild(int i) const { return _children.at(static_cast<std::size_t>(i)); }
    Transform* Find(const std::string& childName) const;  // direct child by name, or "a/b" path
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);

    // worldPositionStays keeps the world placement (the usual case); false keeps the local values.
    void SetParent(Transform* parent, bool worldPositionStays = true);

    glm::vec3 localPosition() const { return _localPosition; }
    glm::quat localRotation() const { return _localRotation; }
    glm::vec3 localScale() const { return _localScale; }
    void SetLocalPosition(const glm::vec3& p);
    void SetLocalRotation(const glm::quat& q);
    void SetLocalScale(const glm::vec3& s);

    glm::vec3 position() const;
    glm::quat rotation() const;
    glm::vec3 lossyScale() const;
    void SetPosition(const glm::vec3& p);
    void SetRotation(const glm::quat& q);
    void SetPositionAndRotation(const glm::vec3& p, const glm::quat& q);

    glm::vec3 eulerAngles() const;
    glm::vec3 localEulerAngles() const;
    void SetEulerAngles(const glm::vec3& degrees);
    void SetLocalEulerAngles(const glm::vec3& degrees);

    glm::vec3 forward() const { return rotation() * glm::vec3(0, 0, 1); }
    glm::vec3 up() const { return rotation() * glm::vec3(0, 1, 0); }
    glm::vec3 right() const { return rotation() * glm::vec3(1, 0, 0); }

    glm::vec3 TransformPoint(const glm::vec3& p) const;
    glm::vec3 TransformDirection(const glm::vec3& d) const { return rotation() * d; }
    glm::vec3 TransformVector(const glm::vec3& v) const;
    glm::vec3 InverseTransformPoint(const glm::vec3& p) const;
    glm::vec3 InverseTransformDirection(const glm::vec3& d) const { return glm::inverse(rotation()) * d; }
    glm::vec3 InverseTransformVector(const glm::vec3& v) const;

    void Translate(const glm::vec3& delta) { SetPosition(position() + delta); }
    void Rotate(const glm::vec3& eulerDegrees);  // about local axes
    void LookAt(const glm::vec3& target, const glm::vec3& worldUp = glm::vec3(0, 1, 0));

    const glm::mat4& localToWorldMatrix() const;
    glm::mat4 worldToLocalMatrix() const { return glm::inverse(localToWorldMatrix()); }

    bool IsChildOf(const Transform& ancestor) const;
    Transform* root();

    // Bumped whenever this transform or an ancestor moves; renderers and physics compare it.
    std::uint64_t version() const;

private:
    friend class GameObject;
    friend class Scene;
    void MarkDirty();
    void DetachFromParent();

    Transform* _parent = nullptr;
    std::vector<Transform*> _children;
    glm::vec3 _localPosition{0.0f};
    glm::quat _localRotation{1, 0, 0, 0};
    glm::vec3 _localScale{1.0f};

    mutable glm::mat4 _world{1.0f};
    mutable bool _worldDirty = true;
    std::uint64_t _version = 1;
};

namespace euler {
// Degrees, applied z then x then y.
glm::quat ToQuat(const glm::vec3& degrees);
// Read back in [0, 360) per component.
glm::vec3 FromQuat(const glm::quat& q);
}  // namespace euler

}  // namespace jw
