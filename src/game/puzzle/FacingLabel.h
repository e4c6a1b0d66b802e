#pragma once
// The letter's character, readable from wherever the letter lies: a soft letter often comes to rest
// turned round, and its glyph then reads mirrored. This keeps a camera-facing label of the
// character just in front of the letter, shown while the glyph's own face (its mesh's +z) turns
// more than `_turnedAwayDegrees` from the camera, or while the letter looks smaller than
// `_minScreenShare` of the screen's height (far down a long arena), when the label is grown to that
// share (a label shown for a turned letter is never smaller than that share either); it is hidden
// while the letter is in the hand.

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/render/Camera.h"
#include "engine/render/TextMesh.h"

namespace jw::game {

class JellyLetter;

class FacingLabel final : public Component {
    JW_COMPONENT(FacingLabel)

public:
    void Start() override;
    void LateUpdate() override;
    void Reflect(FieldVisitor& v) override {
        v.Field("_turnedAwayDegrees", _turnedAwayDegrees);
        v.Field("_size", _size);
        v.Field("_lift", _lift);
        v.Field("_color", _color);
        v.Field("_tint", _tint);
        v.Field("_outlineColor", _outlineColor);
        v.Field("_outlineWidth", _outlineWidth);
        v.Field("_minScreenShare", _minScreenShare);
    }

    bool IsShown() const;
    // Whether a glyph whose face points along `face` reads mirrored to an eye in direction `toEye`.
    static bool TurnedAway(const glm::vec3& face, const glm::vec3& toEye, float degrees);

private:
    void ShowCharacterOf(const JellyLetter& letter);

    float _turnedAwayDegrees = 100.0f;
    float _size = 0.8f;   // metres, at the letter's scale 1
    float _lift = 0.55f;  // metres towards the camera from the letter's centre, clear of its body
    // Light, with a thin dark rim: it reads over the letter's light body and the floor's deep
    // violet alike without weighing more than the glyph it stands for. The label takes `_tint` of
    // the letter's own colour, so it is seen as that letter's.
    glm::vec4 _color{1.0f, 1.0f, 1.0f, 1.0f};
    float _tint = 0.3f;
    glm::vec4 _outlineColor{0.14f, 0.07f, 0.32f, 1.0f};
    float _outlineWidth = 0.035f;    // share of the label's size
    float _minScreenShare = 0.042f;  // about 40 px of a 960 px tall screen
    Ref<render::TextMesh> _label;
    char16_t _character = 0;      // the one the label shows; 0 before the first
    Ref<render::Camera> _camera;  // the scene's, found at first use
};

}  // namespace jw::game
