/*
 * Gathers the anchors and the line when enabled, then redraws three points every frame. The ends
 * follow the first two anchors found, and the held object steers only the middle point.
 */
#include "game/mechanics/ThrowingRope.h"

#include <stdexcept>

#include "engine/core/GameObject.h"
#include "engine/render/LineRenderer.h"
#include "game/mechanics/RopePoint.h"

namespace jw::game {

void ThrowingRope::OnEnable() {
    // Emptied first, so enabling the rope again does not list the same anchors twice.
    _ropePoints.clear();
    for (RopePoint* point : gameObject().GetComponentsInChildren<RopePoint>(false)) _ropePoints.emplace_back(point);
    _lineRenderer = GetComponent<render::LineRenderer>();
}

void ThrowingRope::Update() { RenderRope(); }

void ThrowingRope::RenderRope() {
    if (_ropePoints.size() < 2) throw std::out_of_range("the rope needs two RopePoint anchors");
    render::LineRenderer& line = *_lineRenderer;
    const glm::vec3 anchor0 = _ropePoints[0]->transform().position();
    const glm::vec3 anchor1 = _ropePoints[1]->transform().position();
    if (line.positionCount() < 3) line.SetPositionCount(3);

    // With nothing held, the middle starts from the first anchor.
    float mx = anchor0.x;
    float mz = anchor0.z;
    if (const Transform* held = _moveObject.Get()) {
        mx = held->position().x;
        // A letter at z 4 asks for a middle at z 3; the limit below lowers that further if needed.
        mz = held->position().z - 1.0f;
    }
    // The previous frame's first point holds the anchors' depth, so the middle never runs past it.
    const glm::vec3 q = line.GetPosition(0);
    if (mz > q.z) mz = q.z;

    line.SetPosition(0, anchor0);
    line.SetPosition(1, {mx, q.y, mz});
    line.SetPosition(2, anchor1);
}

}  // namespace jw::game
