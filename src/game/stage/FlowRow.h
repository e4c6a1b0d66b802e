#pragma once
// Lays interface children out like words on a page: left to right in rows no wider than this
// object's rectangle, each row centred, each child as wide as its text. The win phrase's word
// labels are made all at one place; this is what sets them side by side.

#include "engine/core/Component.h"

namespace jw::game {

class FlowRow final : public Component {
    JW_COMPONENT(FlowRow)

public:
    void LateUpdate() override { Arrange(); }
    void Arrange();

    void Reflect(FieldVisitor& v) override {
        v.Field("_rowHeight", _rowHeight);
        v.Field("_gap", _gap);
        v.Field("_padding", _padding);
        v.Field("_charWidth", _charWidth);
    }

private:
    float _rowHeight = 110.0f;  // canvas units
    float _gap = 24.0f;         // between children and between rows
    float _padding = 40.0f;     // added to each child's text width
    float _charWidth = 40.0f;   // estimated width of one character of the label's font
};

}  // namespace jw::game
