#pragma once
// The one layout rule of every scene's camera: it keeps its rotation and its field of view, backs
// off along its own view axis from `_center` and moves across until everything a player needs is
// in view on this screen, as large as it can be: the rectangle `_size` facing the camera at `_center`, and each box
// of `_keep` (the arena, the goal word's row at its widest, the moves and next boards). "In view"
// means inside the safe area (no notch or rounded corner covers it), less the bands at its top
// and bottom that the interface holds (the level's title, the alphabet strip), as shares of the
// screen's height, which is what the interface is matched to. A tall phone, a wide monitor and a
// notch all get the same rule; nothing is placed per screen shape.

#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Component.h"

namespace jw::game {

struct KeptBox {
    glm::vec3 center{0.0f};
    glm::vec3 size{0.0f};
    void Reflect(FieldVisitor& v) {
        v.Field("center", center);
        v.Field("size", size);
    }
};

class ViewFit final : public Component {
    JW_COMPONENT(ViewFit)

public:
    // Distance from the rectangle's centre, along the view axis, at which it just fits.
    static float FitDistance(glm::vec2 size, float verticalFovDegrees, float aspect);

    // The view, in normalised device coordinates (-1..1 across the screen): where the kept points
    // must project.
    struct Window {
        glm::vec2 min{-1.0f};
        glm::vec2 max{1.0f};
    };
    // Where the camera, with these axes, stands to see every point inside the window, as near as
    // it can: it backs off from `center` along `forward` (never nearer than `nearest`) and moves
    // across, without turning: `center` is seen at the window's centre unless the points need the
    // view moved off it to come nearer, and then on the axis that decides the distance they touch
    // both of the window's edges. A window off the screen's centre (a notch, the bands) is met
    // the same way.
    static glm::vec3 FitPoints(const std::vector<glm::vec3>& points, glm::vec3 center, glm::vec3 right, glm::vec3 up,
                               glm::vec3 forward, float verticalFovDegrees, float aspect, Window window, float nearest);

    // The window this screen leaves: its safe area less the interface's bands.
    Window ViewWindow() const;
    // Every point the camera keeps in view: the rectangle's corners and the boxes' corners.
    std::vector<glm::vec3> KeptPoints() const;

    // Moves the camera to its fit for the screen as it is now; LateUpdate does it every frame, and
    // what lays itself out by the camera's view may ask for it first.
    void Fit();
    void LateUpdate() override { Fit(); }
    void Reflect(FieldVisitor& v) override {
        v.Field("_center", _center);
        v.Field("_size", _size);
        v.Field("_keep", _keep);
        v.Field("_topBand", _topBand);
        v.Field("_bottomBand", _bottomBand);
    }

private:
    glm::vec3 _center{0.0f};
    glm::vec2 _size{10.0f, 18.0f};  // width, height in metres; zero for none
    std::vector<KeptBox> _keep;
    float _topBand = 0.0f;
    float _bottomBand = 0.0f;
};

}  // namespace jw::game
