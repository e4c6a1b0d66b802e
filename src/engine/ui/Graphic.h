#pragma once
// The base of everything a canvas draws: a colour, whether it catches the pointer, and a tint a
// selectable control lays over it (pressed, hovered, disabled). It fills its object's rectangle.

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/ui/Rect.h"

namespace jw::render {
class Font;
class ScreenPass;
}  // namespace jw::render

namespace jw::ui {

struct DrawContext {
    render::ScreenPass& pass;
    Rect rect;                 // pixels
    float alpha = 1.0f;        // from the canvas groups above
    float scaleFactor = 1.0f;  // canvas units to pixels
    render::Font* defaultFont = nullptr;
};

class Graphic : public Component {
public:
    static constexpr const char* kTypeName = "Graphic";

    const glm::vec4& color() const { return _color; }
    void SetColor(const glm::vec4& c) { _color = c; }
    bool raycastTarget() const { return _raycastTarget; }
    void SetRaycastTarget(bool v) { _raycastTarget = v; }
    const glm::vec4& tint() const { return _tint; }
    void SetTint(const glm::vec4& t) { _tint = t; }

    // The colour it is drawn with: its own, tinted, faded by the groups above.
    glm::vec4 DrawColor(float groupAlpha) const;
    virtual void Draw(const DrawContext& context) const = 0;

    void Reflect(FieldVisitor& v) override {
        v.Field("_color", _color);
        v.Field("_raycastTarget", _raycastTarget);
    }

protected:
    glm::vec4 _color{1.0f};
    bool _raycastTarget = true;

private:
    glm::vec4 _tint{1.0f};  // runtime only: set by a selectable, never saved
};

}  // namespace jw::ui
