#include "game/puzzle/FacingLabel.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "game/puzzle/Alphabet.h"
#include "game/puzzle/JellyLetter.h"

namespace jw::game {

bool FacingLabel::TurnedAway(const glm::vec3& face, const glm::vec3& toEye, float degrees) {
    const float lengths = glm::length(face) * glm::length(toEye);
    if (lengths <= 1e-6f) return false;
    return glm::dot(face, toEye) / lengths < std::cos(glm::radians(degrees));
}

// The label is made here rather than in the template, so every letter of every scene has one
// with the character of its own grade.
void FacingLabel::Start() {
    const JellyLetter* letter = GetComponent<JellyLetter>();
    if (!letter) return;
    GameObject* child = scene().CreateGameObject("Facing Label");
    child->transform().SetParent(&transform(), false);
    render::TextMesh* label = child->AddComponent<render::TextMesh>();
    _label = label;
    ShowCharacterOf(*letter);
    label->SetSize(_size);
    glm::vec4 color = _color;
    if (const auto* body = GetComponent<render::SkinnedMeshRenderer>(); body && body->material())
        color = glm::vec4(
            glm::mix(glm::vec3(_color), glm::vec3(body->material()->color()), std::clamp(_tint, 0.0f, 1.0f)), _color.a);
    label->SetColor(color);
    label->SetOutline(_outlineColor, _outlineWidth);
    label->SetBillboard(true);
    label->SetEnabled(false);
}

// A letter placed in a level gets its grade from the spawner after this component's Start, so the
// character is looked at again every frame rather than taken once.
void FacingLabel::ShowCharacterOf(const JellyLetter& letter) {
    render::TextMesh* label = _label.Get();
    const char16_t character = Alphabet::CharacterOf(letter.ID());
    if (!label || character == _character || character == 0 || character > 0x7f) return;
    label->SetText(std::string(1, static_cast<char>(character)));
    _character = character;
}

bool FacingLabel::IsShown() const {
    const render::TextMesh* label = _label.Get();
    return label && label->enabled();
}

void FacingLabel::LateUpdate() {
    render::TextMesh* label = _label.Get();
    if (!label) return;
    if (!_camera) _camera = scene().FindObjectOfType<render::Camera>();
    const render::Camera* camera = _camera.Get();
    const JellyLetter* letter = GetComponent<JellyLetter>();
    if (!camera || !letter) return;
    ShowCharacterOf(*letter);
    const glm::vec3 centre = transform().position();
    const glm::vec3 toEye = camera->transform().position() - centre;
    const glm::vec3 face = transform().rotation() * glm::vec3(0.0f, 0.0f, 1.0f);
    // The label's own size stands for the letter's height; how much of the screen it takes comes
    // from the camera's vertical field of view at the letter's distance.
    const float scale = transform().lossyScale().y;
    const float screenHeight = 2.0f * std::tan(glm::radians(camera->fieldOfView()) * 0.5f) * glm::length(toEye);
    const float share = screenHeight > 1e-6f ? _size * scale / screenHeight : 1.0f;
    const bool small = share < _minScreenShare;
    const bool show = !letter->IsAiming() && (small || TurnedAway(face, toEye, _turnedAwayDegrees));
    label->SetEnabled(show);
    if (!show) return;
    // Whichever reason shows it, the label is what the player reads, so it is never smaller than the
    // share either. A capital of this font stands about half the font's size, so the size is grown
    // past the share to make the character itself that tall.
    constexpr float kCapitalHeight = 0.5f;
    label->SetSize(scale > 1e-6f ? std::max(_size, _minScreenShare * screenHeight / (scale * kCapitalHeight)) : _size);
    label->transform().SetPosition(centre + glm::normalize(toEye) * _lift);
}

}  // namespace jw::game
