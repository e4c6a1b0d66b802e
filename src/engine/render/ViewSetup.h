#pragma once
// What one camera contributes to a frame (placement, lens, background) and the scene's single
// directional light with its ambient. Plain values: the render system fills them from the
// Camera and Light components, tests and benches fill them by hand.

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace jw::render {

struct Background {
    enum class Mode { Color = 0, Gradient = 1 };
    Mode mode = Mode::Gradient;
    glm::vec4 color{0.36f, 0.72f, 0.96f, 1.0f};  // sRGB
    glm::vec4 top{0.40f, 0.78f, 1.00f, 1.0f};
    glm::vec4 bottom{0.75f, 0.55f, 0.98f, 1.0f};
};

struct CameraView {
    glm::vec3 position{0.0f, 0.0f, -10.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    float fieldOfView = 60.0f;  // vertical, degrees
    float nearClip = 0.1f;
    float farClip = 200.0f;
    Background background;
    bool clear = true;

    // Left-handed: x right, y up, the camera looks along its +z.
    glm::mat4 View() const;
    glm::mat4 Projection(float aspect) const;
    glm::vec3 Forward() const { return rotation * glm::vec3(0.0f, 0.0f, 1.0f); }
    glm::vec3 Right() const { return rotation * glm::vec3(1.0f, 0.0f, 0.0f); }
    glm::vec3 Up() const { return rotation * glm::vec3(0.0f, 1.0f, 0.0f); }
};

// How letters darken what is under them. Contact blobs are a soft patch on the ground plane under
// each caster that asks for one: nearly free, which software rasterisers need. A shadow map is the
// real thing on any surface, and costs a second pass over every caster.
enum class ShadowMode { ContactBlobs = 0, ShadowMap = 1 };

struct LightSetup {
    glm::vec3 direction{0.35f, -1.0f, 0.45f};  // the way the light travels, world space
    glm::vec3 color{1.0f, 0.97f, 0.92f};       // sRGB
    // Sun plus sky add up to about one on a surface facing up, so albedo reads as given.
    float intensity = 0.85f;
    glm::vec3 skyAmbient{0.50f, 0.55f, 0.68f};     // sRGB, from above
    glm::vec3 groundAmbient{0.46f, 0.38f, 0.42f};  // sRGB, from below
    float ambientIntensity = 1.0f;
    bool shadows = true;
    float shadowStrength = 0.7f;
    ShadowMode shadowMode = ShadowMode::ContactBlobs;
    float groundHeight = 0.0f;                  // world y of the plane contact blobs lie on
    float contactFadeHeight = 3.0f;             // metres above the ground at which a blob has faded out
    glm::vec3 shadowTint{0.16f, 0.12f, 0.30f};  // sRGB colour a blob darkens towards
};

}  // namespace jw::render
