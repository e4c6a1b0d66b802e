#pragma once
// Keeps a rectangle of the world in view on any screen: the camera backs off along its own view
// axis until the rectangle fits both the height and the width of the screen, so a tall phone and
// a wide monitor both see the whole arena with its labels. The camera keeps its field of view.

#include <glm/glm.hpp>

#include "engine/core/Component.h"

namespace jw::game {

class ViewFit final : public Component {
    JW_COMPONENT(ViewFit)

public:
    // Distance from the rectangle's centre, along the view axis, at which it just fits.
    static float FitDistance(glm::vec2 size, float verticalFovDegrees, float aspect);

    void LateUpdate() override;
    void Reflect(FieldVisitor& v) override {
        v.Field("_center", _center);
        v.Field("_size", _size);
    }

private:
    glm::vec3 _center{0.0f};
    glm::vec2 _size{10.0f, 18.0f};  // width, height in metres
};

}  // namespace jw::game
