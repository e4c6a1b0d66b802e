#pragma once
// A polyline drawn as a camera-facing ribbon: aim lines, the slingshot's rope, the trajectory
// preview. Points are in world space unless told otherwise; width and colour run from the first
// point to the last. A disabled line keeps its points.

#include <vector>

#include <glm/glm.hpp>

#include "engine/render/Renderer.h"

namespace jw::render {

class LineRenderer final : public Renderer {
    JW_COMPONENT(LineRenderer)

public:
    int positionCount() const { return static_cast<int>(_positions.size()); }
    // New points start at the origin; a negative count is taken as 0.
    void SetPositionCount(int count);
    // Throws std::out_of_range for an index outside [0, positionCount).
    void SetPosition(int index, const glm::vec3& position);
    glm::vec3 GetPosition(int index) const;
    void SetPositions(std::vector<glm::vec3> positions) { _positions = std::move(positions); }
    const std::vector<glm::vec3>& positions() const { return _positions; }

    float width() const { return _startWidth; }
    void SetWidth(float width) { _startWidth = _endWidth = width; }
    float startWidth() const { return _startWidth; }
    float endWidth() const { return _endWidth; }
    void SetWidths(float start, float end) {
        _startWidth = start;
        _endWidth = end;
    }
    glm::vec4 color() const { return _startColor; }
    void SetColor(const glm::vec4& color) { _startColor = _endColor = color; }
    void SetColors(const glm::vec4& start, const glm::vec4& end) {
        _startColor = start;
        _endColor = end;
    }
    // Screen-space floors: the narrowest the line is drawn and the side of the dot on its last
    // point, both in pixels (0: none).
    float minPixelWidth() const { return _minPixelWidth; }
    void SetMinPixelWidth(float pixels) { _minPixelWidth = pixels; }
    float endCapPixels() const { return _endCapPixels; }
    void SetEndCapPixels(float pixels) { _endCapPixels = pixels; }
    bool useWorldSpace() const { return _useWorldSpace; }
    void SetUseWorldSpace(bool world) { _useWorldSpace = world; }

    void Collect(CollectContext& context) override;
    void Reflect(FieldVisitor& v) override;

private:
    std::vector<glm::vec3> _positions;
    float _startWidth = 0.1f;
    float _endWidth = 0.1f;
    glm::vec4 _startColor{1.0f};
    glm::vec4 _endColor{1.0f};
    float _minPixelWidth = 0.0f;
    float _endCapPixels = 0.0f;
    bool _useWorldSpace = true;
    std::vector<glm::vec3> _worldPoints;  // this frame's points when they live in local space
};

}  // namespace jw::render
