#pragma once
// Everything one frame draws in the world, gathered by the render system (or by hand in tests and
// benches) and consumed by the world renderer in its fixed order. Pointers in here only need to
// live until the frame is drawn.

#include <memory>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/MeshData.h"
#include "engine/render/Font.h"
#include "engine/render/RibbonBuilder.h"

namespace jw::render {

class DynamicMesh;
class Material;
class ParticleSimulation;

struct MeshDraw {
    std::shared_ptr<const MeshData> mesh;      // a shared mesh, or
    const DynamicMesh* dynamicMesh = nullptr;  // a mesh rewritten every frame (skinned letters)
    const Material* material = nullptr;        // none: the default lit material
    glm::vec4 color{1.0f};                     // the colour it is drawn with (material or override)
    glm::mat4 model{1.0f};
    bool castShadows = true;
    bool receiveShadows = true;
    bool contactShadow = false;  // lays a soft blob on the ground plane (letters)
};

struct LineDraw {
    const glm::vec3* points = nullptr;
    std::size_t count = 0;
    RibbonStyle style;
};

struct ParticleDraw {
    const ParticleSimulation* simulation = nullptr;
    glm::mat4 emitter{1.0f};  // applied to particles that live in the emitter's space
};

struct TextDraw {
    Font* font = nullptr;  // none: the renderer's default font
    std::string_view text;
    TextStyle style;        // size in metres
    glm::mat4 model{1.0f};  // placement; its rotation is the facing when not a billboard
    bool billboard = true;
    glm::vec4 color{1.0f};
    // A rim drawn under the glyphs, `outlineWidth` wide in the units of `style.size`; none when it
    // is 0 or transparent.
    glm::vec4 outlineColor{0.0f};
    float outlineWidth = 0.0f;
};

struct RenderList {
    std::vector<MeshDraw> meshes;
    std::vector<LineDraw> lines;
    std::vector<ParticleDraw> particles;
    std::vector<TextDraw> texts;

    void Clear() {
        meshes.clear();
        lines.clear();
        particles.clear();
        texts.clear();
    }
};

}  // namespace jw::render
