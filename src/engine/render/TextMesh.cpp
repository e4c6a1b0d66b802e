/*
 * Turns a label's settings into one TextDraw on the frame's list each time Collect runs, and
 * exposes those settings by name through Reflect.
 */
#include "engine/render/TextMesh.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace jw::render {

void TextMesh::Collect(CollectContext& context) {
    if (_text.empty()) return;
    TextDraw d;
    // The label's own font wins over the default; with neither, nothing is queued.
    d.font = _font ? _font.Get() : context.defaultFont;
    if (!d.font) return;
    d.text = _text;
    d.style.size = _size;
    d.style.hAlign = _alignment;
    d.style.vAlign = _anchor;
    d.model = transform().localToWorldMatrix();
    d.billboard = _billboard;
    d.color = _color;
    d.outlineColor = _outlineColor;
    // Converts the share into metres: 0.1 of a 0.5 m label is 0.05.
    d.outlineWidth = _outlineWidth * _size;
    context.list.texts.push_back(d);
}

void TextMesh::Reflect(FieldVisitor& v) {
    Renderer::Reflect(v);
    v.Field("_text", _text);
    v.Field("_font", _font);
    v.Field("_size", _size);
    v.Field("_color", _color);
    v.Field("_outlineColor", _outlineColor);
    v.Field("_outlineWidth", _outlineWidth);
    v.Field("_alignment", _alignment);
    v.Field("_anchor", _anchor);
    v.Field("_billboard", _billboard);
}

}  // namespace jw::render
