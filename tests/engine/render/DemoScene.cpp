/*
 * Builds a fixed arena once, then animates and draws it frame by frame. The constructor makes the
 * meshes, materials, letters and particle settings; Update deforms the letter skins, steps both
 * particle simulations and rebuilds the aim line; Draw gathers the result into one reused render
 * list, hands it to the renderer and lays the UI on top. The list holds raw pointers to skins,
 * materials, simulations and line points owned by the scene, so the scene must stay alive and
 * unchanged while it is drawn. Call Update before the first Draw, or the aim line has no points
 * and the flying letter sits at the origin.
 */
#include "DemoScene.h"

#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "TestMeshes.h"

namespace jw::render::testing {

namespace {

// The letter loop indexes this table with i % 8, so that divisor has to follow the number of
// entries.
const glm::vec4 kPalette[] = {
    {1.00f, 0.23f, 0.33f, 1.0f}, {1.00f, 0.58f, 0.10f, 1.0f}, {1.00f, 0.85f, 0.12f, 1.0f}, {0.30f, 0.85f, 0.25f, 1.0f},
    {0.10f, 0.78f, 0.95f, 1.0f}, {0.25f, 0.45f, 1.00f, 1.0f}, {0.62f, 0.32f, 1.00f, 1.0f}, {1.00f, 0.38f, 0.75f, 1.0f},
};

// The product applies scale first, then rotation, then translation, so the scale acts along the
// mesh's own axes and leaves the position alone.
glm::mat4 Place(const glm::vec3& p, const glm::quat& r, const glm::vec3& s = glm::vec3(1.0f)) {
    return glm::translate(glm::mat4(1.0f), p) * glm::mat4_cast(r) * glm::scale(glm::mat4(1.0f), s);
}

}  // namespace

DemoScene::DemoScene(int letterCount, std::vector<std::shared_ptr<const MeshData>> letterMeshes) {
    camera.position = {0.0f, 10.5f, -12.5f};
    camera.rotation = glm::angleAxis(glm::radians(38.0f), glm::vec3(1, 0, 0));
    camera.fieldOfView = 52.0f;

    // Built even when the caller supplies shapes, because the goal cells, the waiting letter and
    // the flying letter draw this block too.
    _letterMesh = std::make_shared<MeshData>(RoundedBox({0.42f, 0.5f, 0.22f}, 0.16f, 12, "letter"));
    // Leaves the list with at least one entry, which the modulo by its size below depends on.
    if (letterMeshes.empty()) letterMeshes.push_back(_letterMesh);
    _floorMesh = std::make_shared<MeshData>(RoundedBox({6.0f, 0.25f, 9.0f}, 0.2f, 24, "floor"));
    _wallMesh = std::make_shared<MeshData>(RoundedBox({0.25f, 0.6f, 9.0f}, 0.2f, 12, "wall"));
    _floorMaterial = Material::Create(ShadingModel::Jelly, {0.98f, 0.86f, 0.72f, 1.0f}, "floor");
    _floorMaterial->SetGloss(12.0f);
    _floorMaterial->SetRim(0.1f);
    _wallMaterial = Material::Create(ShadingModel::Jelly, {0.55f, 0.42f, 0.95f, 1.0f}, "wall");
    _cellMaterial = Material::Create(ShadingModel::ClosedCell, {0.55f, 0.65f, 1.0f, 1.0f}, "cell");
    _ghostMaterial = Material::Create(ShadingModel::SeeThrough, kPalette[2], "ghost");

    // A loose pile: rows across the floor, each letter turned a little.
    for (int i = 0; i < letterCount; ++i) {
        // Six letters to a row, with odd rows shifted by 0.4. Letter 8 has col 2 and row 1, so x =
        // -3.4 + 2.72 + 0.4 = -0.28 and z = -5.2 + 1.45 = -3.75.
        const int col = i % 6;
        const int row = i / 6;
        Letter l;
        l.position = {-3.4f + static_cast<float>(col) * 1.36f + (row % 2) * 0.4f, 0.75f + 0.0f,
                      -5.2f + static_cast<float>(row) * 1.45f};
        // A repeatable scatter instead of random turns, so pictures can be compared between runs:
        // letter 1 turns 37 - 25 = 12 degrees, letter 2 turns 24 - 25 = -1, and the range is -25
        // to 24.
        l.rotation = glm::angleAxis(glm::radians(static_cast<float>((i * 37) % 50) - 25.0f), glm::vec3(0, 1, 0));
        l.material = Material::Create(ShadingModel::Jelly, kPalette[i % 8]);
        l.mesh = letterMeshes[static_cast<std::size_t>(i) % letterMeshes.size()];
        // The skin starts from the same mesh that Update reads as the rest pose; the two must keep
        // matching vertex counts, since Update writes one by the other's index.
        l.skin.Assign(*l.mesh);
        l.phase = static_cast<float>(i) * 0.7f;
        _letters.push_back(std::move(l));
    }
    // Centres at x = -2.1, -0.7, 0.7 and 2.1. Update flies the trail to _cells[3], so at least
    // four must exist.
    for (int i = 0; i < 4; ++i) _cells.emplace_back(-2.1f + 1.4f * static_cast<float>(i), 3.2f, 9.5f);
    _ghostPosition = {0.0f, 1.4f, -9.0f};

    _burst.settings.burstCount = 60;
    _burst.settings.duration = 0.5f;
    _burst.settings.speedMin = 2.5f;
    _burst.settings.speedMax = 6.0f;
    _burst.settings.lifetimeMin = 0.5f;
    _burst.settings.lifetimeMax = 0.9f;
    _burst.settings.sizeMin = 0.25f;
    _burst.settings.sizeMax = 0.5f;
    _burst.settings.gravity = 6.0f;
    _burst.settings.drag = 1.5f;
    _burst.settings.colorStart = {1.0f, 0.9f, 0.4f, 1.0f};
    _burst.settings.colorEnd = {1.0f, 0.3f, 0.6f, 0.0f};
    _burst.settings.maxParticles = 120;

    _trail.settings.looping = true;
    _trail.settings.rateOverDistance = 14.0f;
    _trail.settings.speedMin = 0.1f;
    _trail.settings.speedMax = 0.4f;
    _trail.settings.lifetimeMin = 0.35f;
    _trail.settings.lifetimeMax = 0.6f;
    _trail.settings.sizeMin = 0.35f;
    _trail.settings.sizeMax = 0.5f;
    _trail.settings.colorStart = {0.5f, 0.9f, 1.0f, 0.9f};
    _trail.settings.colorEnd = {0.8f, 0.5f, 1.0f, 0.0f};
    _trail.settings.maxParticles = 200;
    // The trail plays from construction on, while the burst waits for Update to start it.
    _trail.Play();
}

glm::vec4 DemoScene::LetterColor(int i) const { return _letters.at(static_cast<std::size_t>(i)).material->color(); }

// Sized as shares of the screen and centred across it: 270 x 480 gives a button 162 wide and 36
// high at (54, 24). Draw uses the same rectangle, so a check that looks here finds the button.
ScreenRect DemoScene::ButtonRect(int width, int height) const {
    const float w = static_cast<float>(width) * 0.6f;
    const float h = static_cast<float>(height) * 0.075f;
    return {(static_cast<float>(width) - w) * 0.5f, static_cast<float>(height) * 0.05f, w, h};
}

// Letter shapes, the trail position and the aim line follow from t alone, but the particles build
// up through dt, so the same t reached in different steps can show different particles.
void DemoScene::Update(float t, float dt) {
    // Skinned letters: every vertex moves every frame, as the soft-body skinner would move it.
    for (Letter& l : _letters) {
        const MeshData& rest = *l.mesh;
        MeshData& skin = l.skin.Edit();
        // Up to 6 percent: the sides widen as the height shrinks, and the phase keeps neighbours
        // out of step.
        const float squash = 0.06f * std::sin(t * 5.0f + l.phase);
        for (std::size_t v = 0; v < rest.positions.size(); ++v) {
            const glm::vec3& p = rest.positions[v];
            const float wobble = 0.025f * std::sin(t * 7.0f + l.phase + p.y * 4.0f);
            // Computed from the rest position, not from last frame's skin, so the deformation
            // cannot build up. A mesh with fewer normals than positions loses the wobble on those
            // vertices but keeps the squash.
            skin.positions[v] = glm::vec3(p.x * (1.0f + squash), p.y * (1.0f - squash), p.z * (1.0f + squash)) +
                                (rest.normals.size() > v ? rest.normals[v] : glm::vec3(0.0f)) * wobble;
        }
        l.skin.MarkDirty();
    }
    // fmod(t, 1.2) is below dt only on the first frame after each multiple of 1.2 s, which gives
    // one start per period. Particles still alive, or a zero dt, hold the start back.
    if (dt > 0.0f && _burst.particleCount() == 0 && std::fmod(t, 1.2f) < dt) _burst.Play();
    _burst.Simulate(dt, {1.2f, 2.2f, -1.0f}, glm::quat(1, 0, 0, 0));
    // Runs from 0 towards 1 in 1.5 s, then jumps back to the start. Halfway, the straight path is
    // at y = 2.35 and the sine adds 2.5, giving y = 4.85.
    const float flight = std::fmod(t, 1.5f) / 1.5f;
    _trailPosition =
        glm::mix(glm::vec3(3.5f, 1.5f, -2.0f), _cells[3], flight) + glm::vec3(0, std::sin(flight * 3.14159f) * 2.5f, 0);
    _trail.Simulate(dt, _trailPosition, glm::quat(1, 0, 0, 0));

    _aimLine.clear();
    for (int i = 0; i < 24; ++i) {
        // Dividing by 23 makes the 24 points span 0 to 1 inclusive. The height 4s - 3s² peaks at
        // 4/3 when s = 2/3 and ends at 1.
        const float s = static_cast<float>(i) / 23.0f;
        _aimLine.push_back(_ghostPosition + glm::vec3(1.5f * s, 4.0f * s - 3.0f * s * s, 7.0f * s));
    }
}

void DemoScene::Draw(Graphics& renderer) {
    _list.Clear();
    _list.meshes.push_back({_floorMesh, nullptr, _floorMaterial.get(), _floorMaterial->color(),
                            Place({0, -0.25f, 0}, glm::quat(1, 0, 0, 0)), false, true});
    for (float x : {-6.25f, 6.25f}) {
        _list.meshes.push_back({_wallMesh, nullptr, _wallMaterial.get(), _wallMaterial->color(),
                                Place({x, 0.35f, 0}, glm::quat(1, 0, 0, 0)), true, true});
    }
    for (const Letter& l : _letters) {
        // A letter passes its dynamic skin in place of a shared mesh. The address points into
        // _letters, so that vector must not grow while the list is in use.
        _list.meshes.push_back({nullptr, &l.skin, l.material.get(), l.material->color(), Place(l.position, l.rotation),
                                true, false, true});
    }
    for (const glm::vec3& c : _cells) {
        _list.meshes.push_back({_letterMesh, nullptr, _cellMaterial.get(), _cellMaterial->color(),
                                Place(c, glm::quat(1, 0, 0, 0), glm::vec3(0.9f)), false, false});
    }
    _list.meshes.push_back({_letterMesh, nullptr, _ghostMaterial.get(), _ghostMaterial->color(),
                            Place(_ghostPosition, glm::quat(1, 0, 0, 0)), false, true});
    // The flying letter borrows a letter's material but takes its colour from the palette. The
    // modulo keeps the index valid for small scenes (three letters give 4 % 3 = 1), and with no
    // letters the see-through material stands in.
    _list.meshes.push_back(
        {_letterMesh, nullptr, _letters.empty() ? _ghostMaterial.get() : _letters[4 % _letters.size()].material.get(),
         kPalette[4], Place(_trailPosition, glm::quat(1, 0, 0, 0), glm::vec3(0.8f)), true, true, true});
    // Update already gives both simulations world positions, so their matrices stay identity;
    // another transform would move the particles twice.
    _list.particles.push_back({&_trail, glm::mat4(1.0f)});
    _list.particles.push_back({&_burst, glm::mat4(1.0f)});
    RibbonStyle aim;
    aim.startWidth = 0.16f;
    aim.endWidth = 0.05f;
    aim.startColor = {1.0f, 1.0f, 1.0f, 0.95f};
    aim.endColor = {1.0f, 1.0f, 1.0f, 0.2f};
    // Points straight at _aimLine's storage, which the next Update clears and refills.
    _list.lines.push_back({_aimLine.data(), _aimLine.size(), aim});
    TextDraw label;
    label.text = "x12";
    label.style.size = 0.9f;
    label.style.hAlign = HAlign::Center;
    label.style.vAlign = VAlign::Middle;
    label.model = Place({0.0f, 3.0f, -9.0f}, glm::quat(1, 0, 0, 0));
    label.color = {1.0f, 1.0f, 1.0f, 1.0f};
    _list.texts.push_back(label);

    renderer.DrawWorld(camera, light, _list);

    // UI: a title bar, the goal counter and a big button, as the UI module will draw them.
    ScreenPass& ui = renderer.screen();
    const float w = static_cast<float>(ui.width());
    const float h = static_cast<float>(ui.height());
    Font* bold = renderer.GetFont("bold");
    const ScreenRect bar{w * 0.2f, h - h * 0.085f, w * 0.6f, h * 0.06f};
    // The shadow goes down before the bar so that the bar covers it and only the offset, softened
    // edge shows.
    ui.FillRoundedRect({bar.x, bar.y - 4, bar.width, bar.height}, bar.height * 0.5f, {0, 0, 0, 0.25f}, 8.0f);
    ui.FillRoundedRect(bar, bar.height * 0.5f, {1.0f, 1.0f, 1.0f, 0.92f});
    TextStyle title;
    title.size = bar.height * 0.62f;
    title.hAlign = HAlign::Center;
    title.vAlign = VAlign::Middle;
    // Without the font the captions are left out, while the shapes are still drawn.
    if (bold) ui.DrawText(*bold, "LEVEL 12", bar, title, {0.36f, 0.22f, 0.70f, 1.0f});
    const ScreenRect button = ButtonRect(ui.width(), ui.height());
    ui.FillRoundedRect({button.x, button.y - 6, button.width, button.height}, button.height * 0.35f,
                       {0.05f, 0.35f, 0.12f, 0.9f}, 2.0f);
    ui.FillRoundedRect(button, button.height * 0.35f, ButtonColor());
    TextStyle caption = title;
    caption.size = button.height * 0.5f;
    if (bold) ui.DrawText(*bold, "ИГРАТЬ · PLAY", button, caption, {1, 1, 1, 1});
}

}  // namespace jw::render::testing
