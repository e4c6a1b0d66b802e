#pragma once
// Spins its object about its own axes: eulerAngles degrees per second, times speed.

#include <glm/glm.hpp>

#include "engine/core/Component.h"

namespace jw::game {

class Rotate final : public Component {
    JW_COMPONENT(Rotate)
public:
    float speed = 1.0f;
    glm::vec3 eulerAngles{0.0f};

    void Update() override;
    void Reflect(FieldVisitor& v) override {
        v.Field("speed", speed);
        v.Field("eulerAngles", eulerAngles);
    }
};

}  // namespace jw::game
