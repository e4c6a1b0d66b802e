/*
 * Keeps a polyline's points and style and, when collected, adds one LineDraw to the frame's list.
 * The draw refers to point storage held by this component instead of owning a copy, so the points
 * must not be resized or replaced until the list has been drawn.
 */
#include "engine/render/LineRenderer.h"

#include <stdexcept>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace jw::render {

// Shrinking drops points from the end; growing keeps the existing ones.
void LineRenderer::SetPositionCount(int count) { _positions.resize(static_cast<std::size_t>(count > 0 ? count : 0)); }

void LineRenderer::SetPosition(int index, const glm::vec3& position) {
    if (index < 0 || index >= positionCount()) {
        throw std::out_of_range("line point " + std::to_string(index) + " is outside its " +
                                std::to_string(positionCount()) + " points");
    }
    _positions[static_cast<std::size_t>(index)] = position;
}

glm::vec3 LineRenderer::GetPosition(int index) const {
    if (index < 0 || index >= positionCount()) {
        throw std::out_of_range("line point " + std::to_string(index) + " is outside its " +
                                std::to_string(positionCount()) + " points");
    }
    return _positions[static_cast<std::size_t>(index)];
}

void LineRenderer::Collect(CollectContext& context) {
    // A single point has no segment to draw.
    if (_positions.size() < 2) return;
    LineDraw d;
    if (_useWorldSpace) {
        d.points = _positions.data();
    } else {
        const glm::mat4& m = transform().localToWorldMatrix();
        // The buffer is a member because the draw outlives this call. Reusing it also saves an
        // allocation when the count does not grow.
        _worldPoints.resize(_positions.size());
        for (std::size_t i = 0; i < _positions.size(); ++i)
            _worldPoints[i] = glm::vec3(m * glm::vec4(_positions[i], 1.0f));
        d.points = _worldPoints.data();
    }
    d.count = _positions.size();
    d.style = {_startWidth, _endWidth, _startColor, _endColor, _minPixelWidth, _endCapPixels};
    context.list.lines.push_back(d);
}

void LineRenderer::Reflect(FieldVisitor& v) {
    Renderer::Reflect(v);
    v.Field("_positions", _positions);
    v.Field("_startWidth", _startWidth);
    v.Field("_endWidth", _endWidth);
    v.Field("_startColor", _startColor);
    v.Field("_endColor", _endColor);
    v.Field("_minPixelWidth", _minPixelWidth);
    v.Field("_endCapPixels", _endCapPixels);
    v.Field("_useWorldSpace", _useWorldSpace);
}

}  // namespace jw::render
