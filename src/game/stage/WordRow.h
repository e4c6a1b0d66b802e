#pragma once
// Lays the goal word's cells out in one centred row, in word order, on the goal word's object.
// The goal word makes its cells all at one place; this spreads them as soon as they exist and
// before any letter can fly to one, and never moves them again while their number stays.

#include "engine/core/Component.h"

namespace jw::game {

class WordRow final : public Component {
    JW_COMPONENT(WordRow)

public:
    void LateUpdate() override;
    // Places the cells now; LateUpdate calls it when their number changes.
    void Arrange();

    void Reflect(FieldVisitor& v) override {
        v.Field("_spacing", _spacing);
        v.Field("_maxWidth", _maxWidth);
    }

private:
    float _spacing = 1.05f;  // metres between cell centres at full size
    float _maxWidth = 9.0f;  // a longer word is shrunk to fit
    std::size_t _arranged = 0;
};

}  // namespace jw::game
