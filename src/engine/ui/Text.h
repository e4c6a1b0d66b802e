#pragma once
// A text label: UTF-8 text in its rectangle, with a font size in canvas units, a colour and one
// of nine alignments. Unlike an image it does not catch the pointer unless told to, so a label
// laid over a press area never takes its presses.

#include <string>

#include "engine/core/AssetRef.h"
#include "engine/render/Font.h"
#include "engine/ui/Graphic.h"

namespace jw::ui {

enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};

class Text final : public Graphic {
    JW_COMPONENT(Text)

public:
    Text() { _raycastTarget = false; }

    const std::string& text() const { return _text; }
    void SetText(std::string text) { _text = std::move(text); }
    float fontSize() const { return _fontSize; }
    void SetFontSize(float size) { _fontSize = size; }
    TextAnchor alignment() const { return _alignment; }
    void SetAlignment(TextAnchor a) { _alignment = a; }
    bool wrap() const { return _wrap; }
    void SetWrap(bool v) { _wrap = v; }
    const AssetRef<render::Font>& font() const { return _font; }
    void SetFont(AssetRef<render::Font> font) { _font = std::move(font); }

    // The layout style for a canvas drawn at `scaleFactor` pixels per unit and a box this wide.
    render::TextStyle Style(float scaleFactor, float boxWidthPixels) const;
    void Draw(const DrawContext& context) const override;

    void Reflect(FieldVisitor& v) override {
        Graphic::Reflect(v);
        v.Field("_text", _text);
        v.Field("_font", _font);
        v.Field("_fontSize", _fontSize);
        v.Field("_alignment", _alignment);
        v.Field("_wrap", _wrap);
        v.Field("_lineSpacing", _lineSpacing);
    }

private:
    std::string _text;
    AssetRef<render::Font> _font;  // none: the renderer's default font
    float _fontSize = 48.0f;
    TextAnchor _alignment = TextAnchor::MiddleCenter;
    bool _wrap = false;
    float _lineSpacing = 1.0f;
};

}  // namespace jw::ui
