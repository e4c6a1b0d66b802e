/*
 * Shows, hides and redraws a two-point line that ends at the first hit of a ray cast along the
 * object's down axis. Both methods do nothing when no line renderer was found on enable.
 */
#include "game/mechanics/AimLine.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Physics.h"
#include "engine/render/LineRenderer.h"

namespace jw::game {

void AimLine::OnEnable() { _lineRenderer = GetComponent<render::LineRenderer>(); }

void AimLine::ChangeRenderState(bool state) {
    render::LineRenderer* line = _lineRenderer.Get();
    if (!line) return;
    line->SetEnabled(state);
    // With the count at 0, the next hit in RenderLine grows it to 2 before it writes either point.
    if (!state) line->SetPositionCount(0);
}

void AimLine::RenderLine(const glm::vec3& letterPosition) {
    render::LineRenderer* line = _lineRenderer.Get();
    if (!line) return;
    physics::RaycastHit hit;
    if (!physics::Physics::Raycast(letterPosition, -transform().up(), hit, physics::Physics::kInfinity,
                                   physics::Physics::kDefaultRaycastLayers,
                                   physics::QueryTriggerInteraction::UseGlobal))
        return;
    // Two points, set in place: the line's storage is reused frame after frame.
    if (line->positionCount() != 2) line->SetPositionCount(2);
    line->SetPosition(0, letterPosition);
    line->SetPosition(1, hit.point);
}

}  // namespace jw::game
