#pragma once
// A small arena drawn straight through the renderer, without scenes or components: a floor,
// letters that wobble every frame like skinned soft bodies, goal cells, a waiting see-through
// letter, a merge burst, a trail, an aim line, world labels and a bit of UI. The visual test
// checks its picture and the bench times it.

#include <memory>
#include <vector>

#include "engine/render/DynamicMesh.h"
#include "engine/render/Graphics.h"
#include "engine/render/Material.h"
#include "engine/render/ParticleSimulation.h"
#include "engine/render/RenderList.h"

namespace jw::render::testing {

class DemoScene {
public:
    // `letterMeshes`: the shapes to cycle through (the glyph library's letters); none gives
    // rounded stand-in blocks.
    explicit DemoScene(int letterCount, std::vector<std::shared_ptr<const MeshData>> letterMeshes = {});

    // Moves everything to time `t` (seconds), `dt` since the last call.
    void Update(float t, float dt);
    void Draw(Graphics& renderer);

    CameraView camera;
    LightSetup light;

    // Where the checks look: a letter's world centre and colour, and the UI button.
    glm::vec3 LetterCentre(int i) const { return _letters.at(static_cast<std::size_t>(i)).position; }
    glm::vec4 LetterColor(int i) const;
    int letterCount() const { return static_cast<int>(_letters.size()); }
    ScreenRect ButtonRect(int width, int height) const;
    static glm::vec4 ButtonColor() { return {0.18f, 0.80f, 0.36f, 1.0f}; }

private:
    struct Letter {
        glm::vec3 position;
        glm::quat rotation;
        std::shared_ptr<const MeshData> mesh;
        std::shared_ptr<Material> material;
        DynamicMesh skin;
        float phase;
    };

    std::shared_ptr<const MeshData> _letterMesh;
    std::shared_ptr<const MeshData> _floorMesh;
    std::shared_ptr<const MeshData> _wallMesh;
    std::shared_ptr<Material> _floorMaterial, _wallMaterial, _cellMaterial, _ghostMaterial;
    std::vector<Letter> _letters;
    std::vector<glm::vec3> _cells;
    glm::vec3 _ghostPosition{0.0f};
    ParticleSimulation _burst, _trail;
    glm::vec3 _trailPosition{0.0f};
    std::vector<glm::vec3> _aimLine;
    RenderList _list;
};

}  // namespace jw::render::testing
