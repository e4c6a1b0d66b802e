#include "game/mechanics/ThrowerAimLine.h"

#include "engine/core/GameObject.h"
#include "engine/render/LineRenderer.h"

namespace jw::game {

void ThrowerAimLine::Start() {
    _lineRenderer = GetComponent<render::LineRenderer>();
    _lineRenderer->SetEnabled(false);
}

void ThrowerAimLine::Aiming(bool state) { _lineRenderer->SetEnabled(state); }

void ThrowerAimLine::Throw() { _lineRenderer->SetEnabled(false); }

void ThrowerAimLine::RenderLine(const glm::vec3& direction) {
    const Transform* held = _throwingObject.Get();
    if (!held) return;
    render::LineRenderer& line = *_lineRenderer;
    // The scene gives the line its two points; a line set up with fewer gets them here rather
    // than writing past its end.
    if (line.positionCount() < 2) line.SetPositionCount(2);
    const glm::vec3 p = held->position();
    line.SetPosition(0, p);
    line.SetPosition(1, {p.x - direction.x * _maxLenth, p.y, p.z - direction.y * _maxLenth});
}

}  // namespace jw::game
