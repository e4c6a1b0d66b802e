#pragma once
// A text label in the world: the move counter, a level title over the arena. It turns to face the
// camera, or keeps the facing of its object (reading along +x with the object's +y up, seen from
// the -z side) when it is not a billboard.

#include <string>

#include <glm/glm.hpp>

#include "engine/core/AssetRef.h"
#include "engine/render/Font.h"
#include "engine/render/Renderer.h"

namespace jw::render {

class TextMesh final : public Renderer {
    JW_COMPONENT(TextMesh)

public:
    const std::string& text() const { return _text; }
    void SetText(std::string text) { _text = std::move(text); }
    const glm::vec4& color() const { return _color; }
    void SetColor(const glm::vec4& color) { _color = color; }
    const glm::vec4& outlineColor() const { return _outlineColor; }
    float outlineWidth() const { return _outlineWidth; }
    // A thin rim round every glyph, as a share of the size; a width of 0 draws none.
    void SetOutline(const glm::vec4& color, float shareOfSize) {
        _outlineColor = color;
        _outlineWidth = shareOfSize;
    }
    float size() const { return _size; }
    void SetSize(float metres) { _size = metres; }
    bool billboard() const { return _billboard; }
    void SetBillboard(bool billboard) { _billboard = billboard; }
    HAlign alignment() const { return _alignment; }
    void SetAlignment(HAlign a) { _alignment = a; }
    VAlign anchor() const { return _anchor; }
    void SetAnchor(VAlign a) { _anchor = a; }
    const AssetRef<Font>& font() const { return _font; }
    void SetFont(AssetRef<Font> font) { _font = std::move(font); }

    void Collect(CollectContext& context) override;
    void Reflect(FieldVisitor& v) override;

private:
    std::string _text;
    AssetRef<Font> _font;  // none: the renderer's default font
    float _size = 0.5f;    // metres from descender to ascender
    glm::vec4 _color{1.0f};
    glm::vec4 _outlineColor{0.0f};
    float _outlineWidth = 0.0f;  // share of the size
    HAlign _alignment = HAlign::Center;
    VAlign _anchor = VAlign::Middle;
    bool _billboard = true;
};

}  // namespace jw::render
