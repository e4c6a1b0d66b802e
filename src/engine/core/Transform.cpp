/*
 * Keeps local placement, derives world placement on demand and maintains the links and order of
 * the hierarchy. Setters for world values and angles are converted and passed on to the local
 * setters, which call MarkDirty to flag the whole subtree and stamp it with new versions. Readers
 * go the other way: localToWorldMatrix climbs to the nearest clean ancestor and rebuilds from
 * there down. A transform without a parent is listed among its scene's roots instead of in a child
 * list.
 */
#include "engine/core/Transform.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtx/quaternion.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Lifecycle.h"
#include "engine/core/Scene.h"

namespace jw {
namespace {
std::uint64_t g_transformVersion = 1;

float Wrap360(float degrees) {
    float d = std::fmod(degrees, 360.0f);
    // fmod keeps the sign of its input: -30 stays -30 and becomes 330 here, while 750 is already
    // 30.
    if (d < 0.0f) d += 360.0f;
    // fmod can return 360 - epsilon rounding to 360 after the addition.
    if (d >= 360.0f) d -= 360.0f;
    return d;
}
}  // namespace

namespace euler {
glm::quat ToQuat(const glm::vec3& degrees) {
    const glm::vec3 r = glm::radians(degrees);
    const glm::quat qx = glm::angleAxis(r.x, glm::vec3(1, 0, 0));
    const glm::quat qy = glm::angleAxis(r.y, glm::vec3(0, 1, 0));
    const glm::quat qz = glm::angleAxis(r.z, glm::vec3(0, 0, 1));
    // The rightmost factor acts first. FromQuat's formulas rely on this order, so the two have to
    // change together.
    return qy * qx * qz;
}

glm::vec3 FromQuat(const glm::quat& q) {
    // R = Ry * Rx * Rz; with m[col][row]: R12 = -sin x, R02 = sin y cos x, R22 = cos y cos x,
    // R10 = cos x sin z, R11 = cos x cos z.
    const glm::mat3 m = glm::mat3_cast(glm::normalize(q));
    const float r12 = m[2][1];
    float x, y, z;
    if (std::fabs(r12) < 0.99999f) {
        x = std::asin(std::clamp(-r12, -1.0f, 1.0f));
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        // Looking straight up or down: z folds into y.
        x = r12 < 0.0f ? glm::half_pi<float>() : -glm::half_pi<float>();
        // With cos x near zero only a combination of y and z can be recovered. At x = 90 it is y -
        // z, so (90, 30, 10) reads back as (90, 20, 0); at x = -90 it is y + z.
        y = std::atan2(-m[0][2], m[0][0]);
        z = 0.0f;
    }
    return {Wrap360(glm::degrees(x)), Wrap360(glm::degrees(y)), Wrap360(glm::degrees(z))};
}
}  // namespace euler

// Resolves one path part per round; the first sibling with a matching name wins and a missing part
// ends in null. An empty part is looked up as a child with an empty name, so "a/" does not mean
// "a".
Transform* Transform::Find(const std::string& path) const {
    const Transform* current = this;
    std::size_t start = 0;
    while (current && start <= path.size()) {
        const std::size_t slash = path.find('/', start);
        const std::string part = path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        const Transform* next = nullptr;
        for (Transform* c : current->_children)
            if (c->gameObject().name() == part) {
                next = c;
                break;
            }
        current = next;
        if (slash == std::string::npos) break;
        start = slash + 1;
    }
    return const_cast<Transform*>(current);
}

int Transform::GetSiblingIndex() const {
    const auto& siblings = _parent ? _parent->_children : std::vector<Transform*>{};
    if (!_parent) {
        const auto& roots = gameObject().scene().roots();
        auto it = std::find(roots.begin(), roots.end(), &gameObject());
        return static_cast<int>(it - roots.begin());
    }
    auto it = std::find(siblings.begin(), siblings.end(), this);
    return static_cast<int>(it - siblings.begin());
}

void Transform::SetSiblingIndex(int index) {
    if (!_parent) {
        Scene& scene = gameObject().scene();
        scene.RemoveRoot(&gameObject());
        scene.AddRoot(&gameObject(), index);
        return;
    }
    auto& siblings = _parent->_children;
    siblings.erase(std::find(siblings.begin(), siblings.end(), this));
    // Clamped after the erase, against the remaining siblings: with four children, index 10
    // becomes 3, the last place.
    index = std::clamp(index, 0, static_cast<int>(siblings.size()));
    siblings.insert(siblings.begin() + index, this);
    gameObject().scene().MarkOrderDirty();
}

// A transform counts as its own child, which is how SetParent also refuses to parent a transform
// to itself.
bool Transform::IsChildOf(const Transform& ancestor) const {
    for (const Transform* t = this; t; t = t->_parent)
        if (t == &ancestor) return true;
    return false;
}

Transform* Transform::root() {
    Transform* t = this;
    while (t->_parent) t = t->_parent;
    return t;
}

// Leaves the transform in neither a child list nor the roots; SetParent puts it into one straight
// afterwards and does the dirty marking.
void Transform::DetachFromParent() {
    Scene& scene = gameObject().scene();
    if (_parent) {
        auto& siblings = _parent->_children;
        siblings.erase(std::find(siblings.begin(), siblings.end(), this));
        _parent = nullptr;
    } else {
        scene.RemoveRoot(&gameObject());
    }
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    if (parent == _parent) return;
    if (parent && parent->IsChildOf(*this)) return;  // would make a cycle
    if (parent && &parent->gameObject().scene() != &gameObject().scene()) {
        // Children live in their parent's scene.
        parent->gameObject().scene().Adopt(gameObject());
    }
    // Read before detaching, because all three are worked out through _parent.
    const glm::vec3 worldPos = position();
    const glm::quat worldRot = rotation();
    const glm::vec3 worldScale = lossyScale();

    DetachFromParent();
    if (parent) {
        _parent = parent;
        parent->_children.push_back(this);
    } else {
        gameObject().scene().AddRoot(&gameObject());
    }
    if (worldPositionStays) {
        _localPosition = parent ? parent->InverseTransformPoint(worldPos) : worldPos;
        _localRotation = parent ? glm::inverse(parent->rotation()) * worldRot : worldRot;
        const glm::vec3 ps = parent ? parent->lossyScale() : glm::vec3(1.0f);
        // The parent's scale is undone per axis: world 3 under parent 2 gives 1.5. An axis the
        // parent squashes to about zero cannot be divided out and gets 0.
        for (int i = 0; i < 3; ++i) _localScale[i] = std::fabs(ps[i]) > 1e-12f ? worldScale[i] / ps[i] : 0.0f;
    }
    MarkDirty();
    gameObject().scene().MarkOrderDirty();
    Lifecycle::Sync(gameObject());
}

// Does not stop at transforms that are already dirty, because each change must give the whole
// subtree new versions. As descendants are always flagged too, a clean flag alone proves a cached
// matrix current.
void Transform::MarkDirty() {
    _worldDirty = true;
    _version = ++g_transformVersion;
    for (Transform* c : _children) c->MarkDirty();
}

std::uint64_t Transform::version() const { return _version; }

void Transform::SetLocalPosition(const glm::vec3& p) {
    _localPosition = p;
    MarkDirty();
}
void Transform::SetLocalRotation(const glm::quat& q) {
    _localRotation = glm::normalize(q);
    MarkDirty();
}
void Transform::SetLocalScale(const glm::vec3& s) {
    _localScale = s;
    MarkDirty();
}

const glm::mat4& Transform::localToWorldMatrix() const {
    if (_worldDirty) {
        // Scale acts first, then rotation, then translation: unrotated, with scale 2 and position
        // (5, 0, 0), the point (1, 0, 0) lands at (7, 0, 0).
        glm::mat4 local = glm::translate(glm::mat4(1.0f), _localPosition) * glm::mat4_cast(_localRotation) *
                          glm::scale(glm::mat4(1.0f), _localScale);
        _world = _parent ? _parent->localToWorldMatrix() * local : local;
        _worldDirty = false;
    }
    return _world;
}

glm::vec3 Transform::position() const { return glm::vec3(localToWorldMatrix()[3]); }

glm::quat Transform::rotation() const {
    // Composed from quaternions rather than read from the matrix, whose axes also carry scale.
    return _parent ? glm::normalize(_parent->rotation() * _localRotation) : _localRotation;
}

glm::vec3 Transform::lossyScale() const { return _parent ? _parent->lossyScale() * _localScale : _localScale; }

void Transform::SetPosition(const glm::vec3& p) { SetLocalPosition(_parent ? _parent->InverseTransformPoint(p) : p); }

void Transform::SetRotation(const glm::quat& q) {
    SetLocalRotation(_parent ? glm::inverse(_parent->rotation()) * q : q);
}

void Transform::SetPositionAndRotation(const glm::vec3& p, const glm::quat& q) {
    SetPosition(p);
    SetRotation(q);
}

glm::vec3 Transform::eulerAngles() const { return euler::FromQuat(rotation()); }
glm::vec3 Transform::localEulerAngles() const { return euler::FromQuat(_localRotation); }
void Transform::SetEulerAngles(const glm::vec3& degrees) { SetRotation(euler::ToQuat(degrees)); }
void Transform::SetLocalEulerAngles(const glm::vec3& degrees) { SetLocalRotation(euler::ToQuat(degrees)); }

glm::vec3 Transform::TransformPoint(const glm::vec3& p) const {
    return glm::vec3(localToWorldMatrix() * glm::vec4(p, 1.0f));
}

glm::vec3 Transform::TransformVector(const glm::vec3& v) const {
    return glm::vec3(localToWorldMatrix() * glm::vec4(v, 0.0f));
}

glm::vec3 Transform::InverseTransformPoint(const glm::vec3& p) const {
    return glm::vec3(glm::inverse(localToWorldMatrix()) * glm::vec4(p, 1.0f));
}

glm::vec3 Transform::InverseTransformVector(const glm::vec3& v) const {
    return glm::vec3(glm::inverse(localToWorldMatrix()) * glm::vec4(v, 0.0f));
}

void Transform::Rotate(const glm::vec3& eulerDegrees) {
    // Multiplying on the right turns about the transform's own axes; on the left it would use the
    // parent's.
    SetLocalRotation(_localRotation * euler::ToQuat(eulerDegrees));
}

void Transform::LookAt(const glm::vec3& target, const glm::vec3& worldUp) {
    const glm::vec3 dir = target - position();
    // A target closer than a millionth of a unit gives no usable direction, so the rotation stays.
    if (glm::dot(dir, dir) < 1e-12f) return;
    // quatLookAtLH builds the rotation whose +z looks along dir.
    SetRotation(glm::quatLookAtLH(glm::normalize(dir), worldUp));
}

}  // namespace jw
