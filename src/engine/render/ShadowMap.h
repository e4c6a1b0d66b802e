#pragma once
// The directional light's depth map: a depth texture sampled with hardware comparison, and the
// light projection fitted each frame around what casts shadows, snapped to whole texels so the
// shadow of a letter at rest does not crawl while others move.

#include <glm/glm.hpp>

namespace jw::render {

struct LightProjection {
    glm::mat4 viewProj{1.0f};
    float texelWorld = 0.01f;  // metres one shadow texel covers
    float extent = 1.0f;       // metres the map covers across
};

class ShadowMap {
public:
    ShadowMap() = default;
    ~ShadowMap();
    ShadowMap(const ShadowMap&) = delete;
    ShadowMap& operator=(const ShadowMap&) = delete;

    bool Init(int size);
    // Binds the map as the render target (viewport and depth cleared); the caller restores its own.
    void BeginPass() const;
    void BindTexture(int unit) const;
    int size() const { return _size; }

    // Light projection for casters within [casterMin, casterMax] whose shadows may fall on
    // anything within [sceneMin, sceneMax].
    static LightProjection Fit(const glm::vec3& lightDirection, const glm::vec3& casterMin, const glm::vec3& casterMax,
                               const glm::vec3& sceneMin, const glm::vec3& sceneMax, int size);

private:
    unsigned int _fbo = 0;
    unsigned int _depth = 0;
    int _size = 0;
};

}  // namespace jw::render
