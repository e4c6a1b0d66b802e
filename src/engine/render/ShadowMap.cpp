/*
 * Owns the depth texture and its framebuffer, and computes the matrix that fills and reads them.
 * After one Init, a frame calls Fit, draws the casters between BeginPass and the return to its own
 * framebuffer and viewport, then uses BindTexture for the lit pass. Both passes must use the same
 * matrix from Fit.
 */
#include "engine/render/ShadowMap.h"

#include <algorithm>
#include <cmath>

#include <epoxy/gl.h>
#include <glm/gtc/matrix_transform.hpp>

namespace jw::render {

ShadowMap::~ShadowMap() {
    if (_fbo) glDeleteFramebuffers(1, &_fbo);
    if (_depth) glDeleteTextures(1, &_depth);
}

bool ShadowMap::Init(int size) {
    _size = size;
    glGenTextures(1, &_depth);
    glBindTexture(GL_TEXTURE_2D, _depth);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, size, size, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // Makes a sampler2DShadow lookup return the result of reference <= stored depth, so 1 means
    // lit.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    GLint previous = 0;
    // The caller's target may not be framebuffer 0, so it is remembered and bound again below.
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &previous);
    glGenFramebuffers(1, &_fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, _fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, _depth, 0);
    const GLenum none = GL_NONE;
    // There is no colour attachment, and desktop GL can call the framebuffer incomplete unless
    // drawing and reading colour are off.
    glDrawBuffers(1, &none);
    glReadBuffer(GL_NONE);
    const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
    return complete;
}

void ShadowMap::BeginPass() const {
    glBindFramebuffer(GL_FRAMEBUFFER, _fbo);
    glViewport(0, 0, _size, _size);
    // glClear obeys the depth mask; if an earlier pass left it off, the old depths would remain.
    glDepthMask(GL_TRUE);
    glClear(GL_DEPTH_BUFFER_BIT);
}

void ShadowMap::BindTexture(int unit) const {
    glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(unit));
    glBindTexture(GL_TEXTURE_2D, _depth);
}

LightProjection ShadowMap::Fit(const glm::vec3& lightDirection, const glm::vec3& casterMin, const glm::vec3& casterMax,
                               const glm::vec3& sceneMin, const glm::vec3& sceneMax, int size) {
    // A direction of almost no length cannot be normalised, so light falls straight down instead.
    glm::vec3 dir = glm::length(lightDirection) > 1e-6f ? glm::normalize(lightDirection) : glm::vec3(0, -1, 0);
    // lookAt breaks down when up is parallel to the view, so within about 18 degrees of vertical z
    // takes over.
    const glm::vec3 up = std::abs(dir.y) > 0.95f ? glm::vec3(0, 0, 1) : glm::vec3(0, 1, 0);
    // The light's frame is fixed by its direction alone, so texel snapping below is stable.
    const glm::mat4 view = glm::lookAtLH(glm::vec3(0.0f), dir, up);

    // Grows a light-space box by all eight corners, since rotation can make any of them the
    // extreme one.
    auto extend = [&](const glm::vec3& lo, const glm::vec3& hi, glm::vec3& outMin, glm::vec3& outMax) {
        for (int i = 0; i < 8; ++i) {
            const glm::vec3 corner((i & 1) ? hi.x : lo.x, (i & 2) ? hi.y : lo.y, (i & 4) ? hi.z : lo.z);
            const glm::vec3 p = glm::vec3(view * glm::vec4(corner, 1.0f));
            outMin = glm::min(outMin, p);
            outMax = glm::max(outMax, p);
        }
    };
    glm::vec3 cMin(1e30f), cMax(-1e30f), sMin(1e30f), sMax(-1e30f);
    extend(casterMin, casterMax, cMin, cMax);
    extend(sceneMin, sceneMax, sMin, sMax);

    // Square footprint around the casters, rounded up to whole metres so its texel size only
    // changes when the casters spread noticeably.
    const float margin = 0.75f;
    // The margin keeps border texels free of casters; lookups outside the map repeat those texels
    // and so read as lit.
    float extent = std::max(cMax.x - cMin.x, cMax.y - cMin.y) + 2.0f * margin;
    // Casters 4.2 m across give 5.7 with margins, rounded up to 6.
    extent = std::max(1.0f, std::ceil(extent));
    const float texel = extent / static_cast<float>(std::max(size, 1));
    glm::vec2 centre = 0.5f * (glm::vec2(cMin) + glm::vec2(cMax));
    centre = glm::floor(centre / texel) * texel;
    const float half = 0.5f * extent;
    // Depth also spans the scene, so receivers far behind the casters are not clipped.
    const float nearZ = std::min(cMin.z, sMin.z) - 1.0f;
    const float farZ = std::max(cMax.z, sMax.z) + 1.0f;
    const glm::mat4 proj =
        glm::orthoLH_NO(centre.x - half, centre.x + half, centre.y - half, centre.y + half, nearZ, farZ);
    return {proj * view, texel, extent};
}

}  // namespace jw::render
