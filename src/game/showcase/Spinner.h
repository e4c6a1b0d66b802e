#pragma once
// Turns its object about the world's up axis, and optionally carries it round a circle: enough
// motion for the showcase to show a trail and the light playing on a letter.

#include "engine/core/Component.h"

namespace jw::game {

class Spinner final : public Component {
    JW_COMPONENT(Spinner)
public:
    void Reflect(FieldVisitor& v) override {
        v.Field("_degreesPerSecond", _degreesPerSecond);
        v.Field("_orbitRadius", _orbitRadius);
        v.Field("_orbitSeconds", _orbitSeconds);
    }
    void Start() override;
    void Update() override;

private:
    float _degreesPerSecond = 45.0f;
    float _orbitRadius = 0.0f;   // 0 = turn in place
    float _orbitSeconds = 4.0f;  // one lap
    glm::vec3 _centre{0.0f};
    float _clock = 0.0f;
};

}  // namespace jw::game
