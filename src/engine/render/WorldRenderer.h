#pragma once
// Draws one camera's view of a RenderList, in this order: background, shadow depth, opaque
// meshes, see-through meshes back to front, particles, line ribbons, world labels. The order is
// what keeps blending right: everything blended comes after every opaque surface has its depth.

#include <array>
#include <cstdint>
#include <vector>

#include "engine/render/EffectBuffer.h"
#include "engine/render/EffectVertex.h"
#include "engine/render/RenderList.h"
#include "engine/render/ShaderProgram.h"
#include "engine/render/ShadowMap.h"
#include "engine/render/ViewSetup.h"

namespace jw::render {

class GlDevice;
class GpuMesh;
class Material;
class MeshCache;
class TextureCache;

struct Viewport {
    int x = 0;
    int y = 0;
    int width = 1;
    int height = 1;
};

struct FrameStats {
    int meshDraws = 0;
    int shadowDraws = 0;
    int particles = 0;
    int lineSegments = 0;
    int glyphs = 0;
    int contactShadows = 0;
};

class WorldRenderer {
public:
    WorldRenderer();
    ~WorldRenderer();
    WorldRenderer(const WorldRenderer&) = delete;
    WorldRenderer& operator=(const WorldRenderer&) = delete;

    bool Init(const GlDevice& device, int shadowMapSize = 1024);
    void Render(const CameraView& camera, const LightSetup& light, const RenderList& list, const Viewport& viewport,
                MeshCache& meshes, TextureCache& textures, Font* defaultFont);
    const FrameStats& stats() const { return _stats; }
    // Blur radius of shadow edges, metres.
    void SetShadowSoftness(float metres) { _shadowSoftness = metres; }

private:
    struct Resolved {
        const MeshDraw* draw;
        const GpuMesh* gpu;
        const Material* material;
        glm::vec3 worldMin, worldMax;
        float distance;
    };

    void DrawBackground(const Background& background);
    void SetFrameUniforms(ShaderProgram& p, const glm::mat4& viewProj, const CameraView& camera,
                          const LightSetup& light, const LightProjection& lp, bool shadowsOn);
    void DrawResolved(ShaderProgram& p, const Resolved& r, bool shadowsOn);
    void DrawContactShadows(const LightSetup& light, const glm::mat4& viewProj);
    void DrawParticles(const CameraView& camera, const RenderList& list, const glm::mat4& viewProj);
    // `metresPerPixel`: one pixel's world size at one metre from the eye, for the lines' pixel floors.
    void DrawLines(const CameraView& camera, const RenderList& list, const glm::mat4& viewProj, float metresPerPixel);
    void DrawTexts(const CameraView& camera, const RenderList& list, const glm::mat4& viewProj, TextureCache& textures,
                   Font* defaultFont);

    ShaderProgram& MeshProgram(int model, bool receiveShadows) {
        return _meshPrograms[model * 2 + (receiveShadows ? 1 : 0)];
    }

    std::array<ShaderProgram, 8> _meshPrograms;  // by ShadingModel, then without / with shadow sampling
    ShaderProgram _shadowProgram;
    ShaderProgram _backgroundProgram;
    ShaderProgram _effectProgram;
    ShaderProgram _textProgram;
    ShadowMap _shadowMap;
    EffectBuffer _effects;
    unsigned int _emptyVao = 0;
    bool _shadowsReady = false;
    float _shadowSoftness = 0.09f;
    std::unique_ptr<Material> _defaultMaterial;
    std::vector<Resolved> _opaque, _transparent;
    std::vector<EffectVertex> _vertices;
    std::vector<std::uint32_t> _indices;
    FrameStats _stats;
};

}  // namespace jw::render
