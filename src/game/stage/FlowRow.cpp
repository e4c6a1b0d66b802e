/*
 * Arranges the active children in two passes: the first estimates each width from the label's
 * character count and breaks the children into rows, the second centres the rows and writes
 * anchors, size and position. It runs again every LateUpdate, so changed text is picked up without
 * a call.
 */
#include "game/stage/FlowRow.h"

#include <algorithm>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "game/levels/TextCase.h"
#include "game/puzzle/TextLabel.h"

namespace jw::game {

void FlowRow::Arrange() {
    const ui::RectTransform* own = GetComponent<ui::RectTransform>();
    const float maxWidth = own ? own->placement().rect.width() : 0.0f;
    struct Item {
        ui::RectTransform* rect;
        float width;
    };
    std::vector<std::vector<Item>> rows(1);
    float rowWidth = 0.0f;
    for (Transform* child : transform().children()) {
        GameObject& go = child->gameObject();
        if (!go.activeSelf() || go.IsDestroying()) continue;
        auto* rect = go.GetComponent<ui::RectTransform>();
        if (!rect) continue;
        const Component* label = TextLabel::First(go);
        const std::size_t chars = label ? TextCase::ToUtf16(TextLabel::Text(*label)).size() : 0;
        // Five characters at the defaults give 5 * 40 + 40 = 240 units; a child without a label
        // gets the padding alone.
        const float width = static_cast<float>(chars) * _charWidth + _padding;
        const float needed = rowWidth == 0.0f ? width : rowWidth + _gap + width;
        // An empty row takes its first child however wide, so an overlong word gets a row of its
        // own; a maxWidth of 0 turns wrapping off.
        if (maxWidth > 0.0f && needed > maxWidth && !rows.back().empty()) {
            rows.emplace_back();
            rowWidth = width;
        } else {
            rowWidth = needed;
        }
        rows.back().push_back({rect, width});
    }
    const float rowCount = static_cast<float>(rows.size());
    for (std::size_t r = 0; r < rows.size(); ++r) {
        float total = 0.0f;
        for (const Item& item : rows[r]) total += item.width;
        total += _gap * static_cast<float>(std::max<std::size_t>(rows[r].size(), 1) - 1);
        // Rows are stacked about the middle, the first on top: two rows at the defaults lie at y =
        // 67 and -67.
        const float y = ((rowCount - 1.0f) * 0.5f - static_cast<float>(r)) * (_rowHeight + _gap);
        float x = -total * 0.5f;
        for (const Item& item : rows[r]) {
            item.rect->SetAnchorMin({0.5f, 0.5f});
            item.rect->SetAnchorMax({0.5f, 0.5f});
            item.rect->SetPivot({0.5f, 0.5f});
            item.rect->SetSizeDelta({item.width, _rowHeight});
            item.rect->SetAnchoredPosition({x + item.width * 0.5f, y});
            x += item.width + _gap;
        }
    }
}

}  // namespace jw::game
