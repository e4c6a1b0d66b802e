/*
 * Renders one camera's view with OpenGL. Render resolves each mesh to its GPU copy, splits the
 * results into _opaque and _transparent, and runs the passes over those lists. The passes share GL
 * state: each relies on the depth, blend and cull settings left by the one before, so moving a
 * pass means checking what it inherits. Effects and labels build their quads in the shared
 * _vertices and _indices, which each pass clears before filling. Init must run first, with a GL
 * context current.
 */
#include "engine/render/WorldRenderer.h"

#include <algorithm>
#include <cmath>

#include <epoxy/gl.h>
#include <spdlog/spdlog.h>
#include <glm/gtc/constants.hpp>
#include <glm/gtc/matrix_inverse.hpp>

#include "engine/render/GlDevice.h"
#include "engine/render/GpuMesh.h"
#include "engine/render/Material.h"
#include "engine/render/MeshCache.h"
#include "engine/render/ParticleSimulation.h"
#include "engine/render/ShaderSources.h"
#include "engine/render/TextureCache.h"

namespace jw::render {

namespace {

constexpr int kShadowUnit = 1;
constexpr int kAtlasUnit = 0;

// Approximates sRGB decoding with a 2.2 power. Negative channels are clamped first because pow is
// undefined for them.
glm::vec3 ToLinear(const glm::vec3& c) { return glm::pow(glm::max(c, glm::vec3(0.0f)), glm::vec3(2.2f)); }

// Transforms all eight corners, since under rotation any of them can become an extreme. The bits
// of i pick the corner: i = 5 takes hi.x, lo.y, hi.z.
void WorldBounds(const glm::mat4& model, const glm::vec3& lo, const glm::vec3& hi, glm::vec3& outMin,
                 glm::vec3& outMax) {
    outMin = glm::vec3(1e30f);
    outMax = glm::vec3(-1e30f);
    for (int i = 0; i < 8; ++i) {
        const glm::vec3 c((i & 1) ? hi.x : lo.x, (i & 2) ? hi.y : lo.y, (i & 4) ? hi.z : lo.z);
        const glm::vec3 p = glm::vec3(model * glm::vec4(c, 1.0f));
        outMin = glm::min(outMin, p);
        outMax = glm::max(outMax, p);
    }
}

// A mirroring placement (negative scale) turns every triangle the other way round on screen.
GLenum FrontFace(const GpuMesh& mesh, const glm::mat4& model) {
    const bool mirrored = glm::determinant(glm::mat3(model)) < 0.0f;
    // The inequality works as an exclusive or: a mirror flips whichever winding the mesh has. With
    // crossPointsOut true the front is GL_CW, and GL_CCW once mirrored.
    return mesh.crossPointsOut() != mirrored ? GL_CW : GL_CCW;
}

}  // namespace

// Defined here, where Material is a complete type, because the header only forward-declares it and
// _defaultMaterial's unique_ptr must be able to delete it.
WorldRenderer::WorldRenderer() = default;

// Needs the GL context still current if Init has run; before that _emptyVao is 0 and no GL call is
// made here.
WorldRenderer::~WorldRenderer() {
    if (_emptyVao) glDeleteVertexArrays(1, &_emptyVao);
}

// Every program is built even after one fails, so a single run attempts them all, and the result
// is false if any failed. An incomplete shadow map does not fail Init; it only turns the shadow
// map pass off.
bool WorldRenderer::Init(const GlDevice& device, int shadowMapSize) {
    const std::string& h = device.shaderHeader();
    static const char* const kDefines[4] = {"#define LIT\n", "#define UNLIT\n", "#define SEE_THROUGH\n",
                                            "#define CLOSED_CELL\n"};
    static const char* const kNames[4] = {"Jelly/Lit", "Unlit", "Jelly/SeeThrough", "Jelly/ClosedCell"};
    bool ok = true;
    for (int i = 0; i < 4; ++i) {
        for (int receive = 0; receive < 2; ++receive) {
            // The order of kDefines must follow the numeric values of the materials' shading
            // model, because Render indexes the same array with model * 2 plus the shadow bit.
            const std::string defines = std::string(kDefines[i]) + (receive ? "#define RECEIVE_SHADOWS\n" : "");
            ok &= MeshProgram(i, receive).Build(kNames[i], h, defines, shaders::kMeshVertex, shaders::kMeshFragment);
        }
    }
    ok &= _shadowProgram.Build("shadow depth", h, "", shaders::kShadowVertex, shaders::kShadowFragment);
    ok &= _backgroundProgram.Build("background", h, "", shaders::kBackgroundVertex, shaders::kBackgroundFragment);
    ok &= _effectProgram.Build("effects", h, "", shaders::kEffectVertex, shaders::kEffectFragment);
    ok &= _textProgram.Build("world text", h, "", shaders::kTextVertex, shaders::kTextFragment);
    glGenVertexArrays(1, &_emptyVao);
    _shadowsReady = _shadowMap.Init(shadowMapSize);
    if (!_shadowsReady) spdlog::warn("render: shadow map framebuffer is incomplete; shadows are off");
    _defaultMaterial = std::make_unique<Material>();
    return ok;
}

// Leaves the depth buffer as cleared, so every later surface can draw over the background. Render
// turns depth testing and writing back on afterwards.
void WorldRenderer::DrawBackground(const Background& background) {
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glDisable(GL_BLEND);
    _backgroundProgram.Use();
    _backgroundProgram.Set("uTop", background.top);
    _backgroundProgram.Set("uBottom", background.bottom);
    glBindVertexArray(_emptyVao);
    // The 3072 vertices have no buffer behind them. An empty vertex array is bound because a core
    // profile refuses to draw without one.
    glDrawArrays(GL_TRIANGLES, 0, 16 * 32 * 6);
    glBindVertexArray(0);
}

// Uniforms belong to a program, not to the context, so this has to run for each mesh program
// Render switches to. It also makes that program current, which DrawResolved depends on.
void WorldRenderer::SetFrameUniforms(ShaderProgram& p, const glm::mat4& viewProj, const CameraView& camera,
                                     const LightSetup& light, const LightProjection& lp, bool shadowsOn) {
    p.Use();
    p.Set("uViewProj", viewProj);
    p.Set("uLightViewProj", lp.viewProj);
    // A direction too short to normalize would give NaN, so light then falls straight down.
    glm::vec3 dir = glm::length(light.direction) > 1e-6f ? glm::normalize(light.direction) : glm::vec3(0, -1, 0);
    p.Set("uLightDir", dir);
    p.Set("uLightColor", ToLinear(light.color) * light.intensity);
    p.Set("uSkyColor", ToLinear(light.skyAmbient) * light.ambientIntensity);
    p.Set("uGroundColor", ToLinear(light.groundAmbient) * light.ambientIntensity);
    p.Set("uCameraPos", camera.position);
    // Softness is in metres; dividing by the projection's extent makes it relative to the map.
    // With 0.09 and an extent of 9 the radius is 0.01 and uShadowTexel 0.004.
    const float radius = shadowsOn ? _shadowSoftness / std::max(lp.extent, 1e-3f) : 0.0f;
    p.Set("uShadowTexel", glm::vec2(radius / 2.5f));
    p.Set("uShadowNormalOffset", lp.texelWorld * 1.5f);
    p.Set("uShadowMap", kShadowUnit);
}

// Expects p to be current with its frame uniforms set. Colour mask, blending and depth writes stay
// as the caller left them, which lets the see-through pass call it twice for different purposes.
void WorldRenderer::DrawResolved(ShaderProgram& p, const Resolved& r, bool shadowsOn) {
    const MeshDraw& d = *r.draw;
    p.Set("uModel", d.model);
    // The inverse transpose keeps normals perpendicular to the surface under uneven scale, where
    // the model matrix itself would tilt them.
    p.Set("uNormalMatrix", glm::inverseTranspose(glm::mat3(d.model)));
    p.Set("uColor", d.color);
    p.Set("uGloss", std::max(1.0f, r.material->gloss()));
    p.Set("uRim", r.material->rim());
    p.Set("uTranslucency", r.material->translucency());
    p.Set("uOpacity", r.material->opacity());
    p.Set("uShadowStrength", shadowsOn && d.receiveShadows ? 1.0f : 0.0f);
    // Culling and winding are set on every draw, as the previous mesh or pass may have left other
    // values.
    if (r.material->doubleSided() || r.gpu->twoSided()) glDisable(GL_CULL_FACE);
    else glEnable(GL_CULL_FACE);
    glFrontFace(FrontFace(*r.gpu, d.model));
    r.gpu->Draw();
    ++_stats.meshDraws;
}

void WorldRenderer::Render(const CameraView& camera, const LightSetup& light, const RenderList& list,
                           const Viewport& viewport, MeshCache& meshes, TextureCache& textures, Font* defaultFont) {
    _stats = {};
    // The caller may be drawing into its own framebuffer. The shadow pass binds another, so this
    // one is remembered and bound again afterwards.
    GLint target = 0;
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &target);
    const float aspect = static_cast<float>(viewport.width) / static_cast<float>(std::max(viewport.height, 1));
    const glm::mat4 viewProj = camera.Projection(aspect) * camera.View();

    // Resolve meshes and split the world into opaque and blended draws.
    _opaque.clear();
    // Resolved entries point into list.meshes and the mesh cache, so they are good for this call
    // only. Clearing keeps the vectors' capacity from frame to frame.
    _transparent.clear();
    glm::vec3 casterMin(1e30f), casterMax(-1e30f), sceneMin(1e30f), sceneMax(-1e30f);
    bool anyCaster = false;
    for (const MeshDraw& d : list.meshes) {
        const GpuMesh* gpu = d.dynamicMesh ? meshes.Get(*d.dynamicMesh) : meshes.Get(d.mesh);
        // Skipped before the bounds are merged, so a mesh with nothing to draw cannot stretch the
        // shadow fit.
        if (!gpu || gpu->indexCount() == 0) continue;
        Resolved r{&d, gpu, d.material ? d.material : _defaultMaterial.get(), {}, {}, 0.0f};
        WorldBounds(d.model, gpu->boundsMin(), gpu->boundsMax(), r.worldMin, r.worldMax);
        // Measured to the centre of the world box. Sorting is therefore per mesh, and large or
        // overlapping meshes are ordered only approximately.
        r.distance = glm::length(0.5f * (r.worldMin + r.worldMax) - camera.position);
        // Scene bounds take in every drawn mesh, see-through ones included, while caster bounds
        // take in just the opaque casters. The shadow fit receives both.
        sceneMin = glm::min(sceneMin, r.worldMin);
        sceneMax = glm::max(sceneMax, r.worldMax);
        const bool blended = r.material->transparent(d.color);
        if (!blended && d.castShadows && r.material->castShadows()) {
            casterMin = glm::min(casterMin, r.worldMin);
            casterMax = glm::max(casterMax, r.worldMax);
            anyCaster = true;
        }
        (blended ? _transparent : _opaque).push_back(r);
    }

    // Shadow depth from the light, before anything reads it.
    LightProjection lp;
    // anyCaster matters beyond saving a pass: without a caster, casterMin and casterMax still hold
    // their inverted start values of 1e30 and -1e30, which describe no box to fit.
    const bool shadowsOn = light.shadows && light.shadowMode == ShadowMode::ShadowMap && light.shadowStrength > 0.0f &&
                           _shadowsReady && anyCaster;
    if (shadowsOn) {
        lp = ShadowMap::Fit(light.direction, casterMin, casterMax, sceneMin, sceneMax, _shadowMap.size());
        _shadowMap.BeginPass();
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LESS);
        glDisable(GL_BLEND);
        // Both sides: the coarse stand-ins may fold a triangle over, which must not punch a hole.
        glDisable(GL_CULL_FACE);
        _shadowProgram.Use();
        _shadowProgram.Set("uLightViewProj", lp.viewProj);
        for (const Resolved& r : _opaque) {
            // The same test that fed the caster bounds above. Keep the two alike, or a mesh could
            // be drawn that the light's projection was not fitted to.
            if (!r.draw->castShadows || !r.material->castShadows()) continue;
            _shadowProgram.Set("uModel", r.draw->model);
            r.gpu->DrawShadowCaster();
            ++_stats.shadowDraws;
        }
        glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(target));
    }

    // Set after the shadow pass, so that pass cannot leave its own viewport in force here.
    glViewport(viewport.x, viewport.y, viewport.width, viewport.height);
    // glClear ignores the viewport but obeys the scissor box, so this confines the clear to the
    // camera's own rectangle.
    glEnable(GL_SCISSOR_TEST);
    glScissor(viewport.x, viewport.y, viewport.width, viewport.height);
    // glClear also obeys the depth mask; with writes off the old depth would survive.
    glDepthMask(GL_TRUE);
    if (camera.clear) {
        const glm::vec4& c = camera.background.color;
        glClearColor(c.r, c.g, c.b, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        if (camera.background.mode == Background::Mode::Gradient) DrawBackground(camera.background);
    } else {
        // Keeps the colours already there but resets depth, so this camera's meshes land on top of
        // an earlier picture.
        glClear(GL_DEPTH_BUFFER_BIT);
    }
    glDisable(GL_SCISSOR_TEST);

    _shadowMap.BindTexture(kShadowUnit);
    glEnable(GL_DEPTH_TEST);
    // LEQUAL rather than LESS: the see-through pass draws each mesh twice, and its second draw
    // must pass at exactly the depth the first one wrote.
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glCullFace(GL_BACK);

    // Opaque, grouped by program to keep switches few, and near to far within a group so hidden
    // pixels fail the depth test before they are shaded.
    auto programOf = [&](const Resolved& r) {
        // Matches the layout of MeshProgram: shading model 2 gives 4 without shadow sampling and 5
        // with it.
        return static_cast<int>(r.material->model()) * 2 + (shadowsOn && r.draw->receiveShadows ? 1 : 0);
    };
    std::sort(_opaque.begin(), _opaque.end(), [&](const Resolved& a, const Resolved& b) {
        const int pa = programOf(a), pb = programOf(b);
        return pa != pb ? pa < pb : a.distance < b.distance;
    });
    // No program has index -1, so the first mesh always sets the frame uniforms.
    int current = -1;
    for (const Resolved& r : _opaque) {
        const int program = programOf(r);
        if (program != current) {
            current = program;
            SetFrameUniforms(_meshPrograms[program], viewProj, camera, light, lp, shadowsOn);
        }
        DrawResolved(_meshPrograms[program], r, shadowsOn);
    }

    // Placed after the opaque meshes, whose depth hides covered parts of a blob, and before the
    // see-through ones, which then blend over it.
    if (light.shadows && light.shadowMode == ShadowMode::ContactBlobs && light.shadowStrength > 0.0f) {
        DrawContactShadows(light, viewProj);
    }

    // See-through, farthest first. Each one lays down its own depth first so only its nearest
    // surface is blended: a hollow-looking letter with its back faces showing reads as noise.
    std::sort(_transparent.begin(), _transparent.end(),
              [](const Resolved& a, const Resolved& b) { return a.distance > b.distance; });
    // The contact pass may have made another program current, so the first see-through mesh must
    // select its own again even if the index is unchanged.
    current = -1;
    for (const Resolved& r : _transparent) {
        const int program = programOf(r);
        ShaderProgram& p = _meshPrograms[program];
        if (program != current) {
            current = program;
            SetFrameUniforms(p, viewProj, camera, light, lp, shadowsOn);
        }
        // First draw: depth alone, with colour writes masked off. That depth stays in the buffer,
        // so particles, lines and labels behind a see-through mesh are hidden by it.
        glDisable(GL_BLEND);
        glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
        glDepthMask(GL_TRUE);
        DrawResolved(p, r, shadowsOn);
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        glEnable(GL_BLEND);
        // Alpha has its own factors so the target's coverage stays right: 0.5 over an opaque 1
        // gives 0.5 + 0.5 = 1, where the colour factors would give 0.25 + 0.5 = 0.75.
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        glDepthMask(GL_FALSE);
        DrawResolved(p, r, shadowsOn);
    }

    // From here on everything tests depth without writing it, so effects cannot cut holes in one
    // another. Each draw function below picks its own blend factors.
    glDisable(GL_CULL_FACE);
    glDepthMask(GL_FALSE);
    glEnable(GL_BLEND);
    DrawParticles(camera, list, viewProj);
    // The view's height at one metre, divided by its pixels: 60 degrees over 1080 rows gives
    // 1.1547 / 1080, about 0.00107 metres.
    DrawLines(camera, list, viewProj,
              2.0f * std::tan(glm::radians(camera.fieldOfView) * 0.5f) /
                  static_cast<float>(std::max(viewport.height, 1)));
    DrawTexts(camera, list, viewProj, textures, defaultFont);

    // Depth writes go back on in particular because a later glClear of depth would otherwise do
    // nothing.
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glDisable(GL_DEPTH_TEST);
    glFrontFace(GL_CCW);
    glActiveTexture(GL_TEXTURE0);
}

// Builds one ground quad per opaque caster that asks for it and draws them in a single batch. It
// reads _opaque, so it must follow the split in Render; see-through meshes get no blob.
void WorldRenderer::DrawContactShadows(const LightSetup& light, const glm::mat4& viewProj) {
    _vertices.clear();
    _indices.clear();
    const glm::vec3 dir = glm::length(light.direction) > 1e-6f ? glm::normalize(light.direction) : glm::vec3(0, -1, 0);
    // Blobs lean away from the light as their caster rises, as a real shadow would.
    const glm::vec2 lean = dir.y < -0.2f ? glm::vec2(dir.x, dir.z) / -dir.y : glm::vec2(0.0f);
    const glm::vec4 tint(ToLinear(light.shadowTint), 1.0f);
    const float fade = std::max(light.contactFadeHeight, 1e-3f);
    for (const Resolved& r : _opaque) {
        const MeshDraw& d = *r.draw;
        if (!d.contactShadow || !d.castShadows) continue;
        const float height = r.worldMin.y - light.groundHeight;
        if (height < -0.5f || height > fade) continue;  // below the ground or too high to mark it
        // A caster sunk up to half a metre into the ground is treated as resting on it, at full
        // strength.
        const float h = std::max(height, 0.0f);
        // Footprint: the caster's bounds seen from above, along its own turned x axis.
        glm::vec2 u(d.model[0][0], d.model[0][2]);
        // An x axis that points straight up has no direction on the ground, so world x stands in.
        // v is u turned a quarter turn.
        u = glm::length(u) > 1e-4f ? glm::normalize(u) : glm::vec2(1.0f, 0.0f);
        const glm::vec2 v(-u.y, u.x);
        const glm::vec3 centre3 = 0.5f * (r.worldMin + r.worldMax);
        float eu = 0.0f, ev = 0.0f;
        const glm::vec3 lo = r.gpu->boundsMin(), hi = r.gpu->boundsMax();
        for (int i = 0; i < 8; ++i) {
            const glm::vec3 c((i & 1) ? hi.x : lo.x, (i & 2) ? hi.y : lo.y, (i & 4) ? hi.z : lo.z);
            const glm::vec3 w = glm::vec3(d.model * glm::vec4(c, 1.0f)) - centre3;
            // The largest projection of any corner onto each axis gives the half sizes, so a long
            // caster turned by 45 degrees keeps a long narrow blob instead of a square one.
            eu = std::max(eu, std::abs(glm::dot(glm::vec2(w.x, w.z), u)));
            ev = std::max(ev, std::abs(glm::dot(glm::vec2(w.x, w.z), v)));
        }
        const float spread = 1.0f + h * 0.35f;
        // The blob reaches past the caster and widens as it rises. A half size of 0.5 becomes 0.6
        // * 1.3 = 0.78 on the ground, and with h = 2 the spread of 1.7 makes it about 1.33.
        eu = (eu + 0.1f) * 1.3f * spread;
        ev = (ev + 0.1f) * 1.3f * spread;
        const glm::vec2 centre = glm::vec2(centre3.x, centre3.z) + lean * (h + 0.1f) * 0.6f;
        // Fades linearly to nothing at the fade height, and thins by the square of the spread
        // because the quad's area grows by that much. With the default light it is 0.805 at h = 0
        // and about 0.17 at h = 1.5.
        const float strength = light.shadowStrength * 1.15f * (1.0f - h / fade) / (spread * spread);
        const glm::vec4 color(tint.r, tint.g, tint.b, std::clamp(strength, 0.0f, 1.0f));
        const float y = light.groundHeight + 0.004f;
        auto at = [&](float a, float b) {
            const glm::vec2 p = centre + u * (a * eu) + v * (b * ev);
            return glm::vec3(p.x, y, p.y);
        };
        // Taken before the four pushes, so the indices address this quad within the shared batch.
        const auto base = static_cast<std::uint32_t>(_vertices.size());
        _vertices.push_back({at(-1, -1), {0, 0}, color});
        _vertices.push_back({at(1, -1), {1, 0}, color});
        _vertices.push_back({at(1, 1), {1, 1}, color});
        _vertices.push_back({at(-1, 1), {0, 1}, color});
        _indices.insert(_indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
        ++_stats.contactShadows;
    }
    if (_indices.empty()) return;
    glDisable(GL_CULL_FACE);
    glDepthMask(GL_FALSE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    // Pulled toward the eye a little so the blob wins against the ground it lies on.
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(-1.0f, -4.0f);
    _effectProgram.Use();
    _effectProgram.Set("uViewProj", viewProj);
    _effectProgram.Set("uMode", 2);
    _effects.Draw(_vertices, _indices);
    // Puts back what the see-through pass expects; an offset left on would shift the depth of the
    // meshes drawn next.
    glDisable(GL_POLYGON_OFFSET_FILL);
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
}

// Sorts emitters by the distance of their origin, farthest first, and draws one batch each, since
// the blend mode can differ. Particles within an emitter keep the simulation's order.
void WorldRenderer::DrawParticles(const CameraView& camera, const RenderList& list, const glm::mat4& viewProj) {
    if (list.particles.empty()) return;
    std::vector<const ParticleDraw*> order;
    order.reserve(list.particles.size());
    for (const ParticleDraw& d : list.particles) {
        if (d.simulation && d.simulation->particleCount() > 0) order.push_back(&d);
    }
    auto depth = [&](const ParticleDraw* d) { return glm::length(glm::vec3(d->emitter[3]) - camera.position); };
    std::sort(order.begin(), order.end(), [&](auto* a, auto* b) { return depth(a) > depth(b); });

    const glm::vec3 right = camera.Right();
    const glm::vec3 up = camera.Up();
    _effectProgram.Use();
    _effectProgram.Set("uViewProj", viewProj);
    _effectProgram.Set("uMode", 0);
    for (const ParticleDraw* d : order) {
        const ParticleSimulation& sim = *d->simulation;
        _vertices.clear();
        _indices.clear();
        for (const Particle& p : sim.particles()) {
            // World-space particles already hold their final position; the others follow the
            // emitter's matrix. Only the centre is transformed, so the emitter's scale does not
            // change a particle's size.
            const glm::vec3 centre =
                sim.settings.worldSpace ? p.position : glm::vec3(d->emitter * glm::vec4(p.position, 1.0f));
            const float half = 0.5f * sim.SizeOf(p);
            // Written as a negation so that a NaN size is skipped along with zero and negative
            // ones.
            if (!(half > 0.0f)) continue;
            const glm::vec4 color = sim.ColorOf(p);
            const auto base = static_cast<std::uint32_t>(_vertices.size());
            // Corners are offset along the camera's right and up vectors, which keeps each quad
            // parallel to the screen.
            _vertices.push_back({centre + (-right - up) * half, {0, 0}, color});
            _vertices.push_back({centre + (right - up) * half, {1, 0}, color});
            _vertices.push_back({centre + (right + up) * half, {1, 1}, color});
            _vertices.push_back({centre + (-right + up) * half, {0, 1}, color});
            _indices.insert(_indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
        }
        // Additive sums light and leaves the target undimmed, so order does not matter there. The
        // other mode first dims the target by the source's alpha.
        if (sim.settings.blend == ParticleBlend::Additive) glBlendFunc(GL_ONE, GL_ONE);
        else glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        _effects.Draw(_vertices, _indices);
        _stats.particles += static_cast<int>(_vertices.size() / 4);
    }
}

// Gathers all ribbons into one batch with one blend mode, in list order without sorting by
// distance. The builder gets the camera position and pixel size along with each line's points.
void WorldRenderer::DrawLines(const CameraView& camera, const RenderList& list, const glm::mat4& viewProj,
                              float metresPerPixel) {
    if (list.lines.empty()) return;
    _vertices.clear();
    _indices.clear();
    for (const LineDraw& line : list.lines) {
        RibbonBuilder::Build(line.points, line.count, line.style, camera.position, _vertices, _indices, metresPerPixel);
        if (line.count > 1) _stats.lineSegments += static_cast<int>(line.count - 1);
    }
    _effectProgram.Use();
    _effectProgram.Set("uViewProj", viewProj);
    _effectProgram.Set("uMode", 1);
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    _effects.Draw(_vertices, _indices);
}

void WorldRenderer::DrawTexts(const CameraView& camera, const RenderList& list, const glm::mat4& viewProj,
                              TextureCache& textures, Font* defaultFont) {
    if (list.texts.empty()) return;
    _textProgram.Use();
    _textProgram.Set("uViewProj", viewProj);
    _textProgram.Set("uAtlas", kAtlasUnit);
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    for (const TextDraw& t : list.texts) {
        Font* font = t.font ? t.font : defaultFont;
        if (!font || t.text.empty()) continue;
        const TextLayout layout = font->Layout(t.text, t.style);
        if (layout.quads.empty()) continue;
        const glm::vec3 origin(t.model[3]);
        // Column lengths are the model's scale along x and y. A billboard takes these and the
        // origin, and drops the rotation.
        const float sx = glm::length(glm::vec3(t.model[0]));
        const float sy = glm::length(glm::vec3(t.model[1]));
        _vertices.clear();
        _indices.clear();
        auto place = [&](glm::vec2 p) {
            if (t.billboard) return origin + camera.Right() * (p.x * sx) + camera.Up() * (p.y * sy);
            return glm::vec3(t.model * glm::vec4(p, 0.0f, 1.0f));
        };
        // Appends the whole layout once. The shift is added before place, in layout units, so an
        // outline scales with its text.
        auto glyphs = [&](glm::vec2 shift, const glm::vec4& color) {
            for (const GlyphQuad& q : layout.quads) {
                const auto base = static_cast<std::uint32_t>(_vertices.size());
                _vertices.push_back({place(q.min + shift), q.uvMin, color});
                _vertices.push_back({place(glm::vec2(q.max.x, q.min.y) + shift), {q.uvMax.x, q.uvMin.y}, color});
                _vertices.push_back({place(q.max + shift), q.uvMax, color});
                _vertices.push_back({place(glm::vec2(q.min.x, q.max.y) + shift), {q.uvMin.x, q.uvMax.y}, color});
                _indices.insert(_indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
            }
        };
        // The outline is the glyphs in its colour, shifted round a circle of its width, first in
        // the batch so the glyphs themselves blend over it; texts do not write depth.
        if (t.outlineWidth > 0.0f && t.outlineColor.a > 0.0f) {
            constexpr int kSteps = 8;
            for (int i = 0; i < kSteps; ++i) {
                const float angle = glm::two_pi<float>() * static_cast<float>(i) / kSteps;
                // Step 0 shifts right by the width, step 2 up by it. An outlined text thus costs
                // nine quads per glyph instead of one.
                glyphs(t.outlineWidth * glm::vec2(std::cos(angle), std::sin(angle)), t.outlineColor);
            }
        }
        glyphs(glm::vec2(0.0f), t.color);
        // Upload after the layout: it may just have added glyphs to the atlas.
        const GpuTexture* atlas = textures.Get(*font);
        atlas->Bind(kAtlasUnit);
        _effects.Draw(_vertices, _indices);
        // Counts each laid-out glyph once, without outline copies: five outlined glyphs draw 45
        // quads and add 5.
        _stats.glyphs += static_cast<int>(layout.quads.size());
    }
}

}  // namespace jw::render
