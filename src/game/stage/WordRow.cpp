#include "game/stage/WordRow.h"

#include <algorithm>
#include <vector>

#include "engine/core/GameObject.h"
#include "game/puzzle/UILetter.h"

namespace jw::game {

namespace {

std::vector<Transform*> Cells(const Transform& row) {
    std::vector<Transform*> cells;
    for (Transform* child : row.children())
        if (child->gameObject().GetComponent<UILetter>() && !child->gameObject().IsDestroying()) cells.push_back(child);
    return cells;
}

}  // namespace

void WordRow::LateUpdate() {
    std::size_t count = 0;
    for (Transform* child : transform().children())
        if (child->gameObject().GetComponent<UILetter>() && !child->gameObject().IsDestroying()) ++count;
    if (count != _arranged) Arrange();
}

void WordRow::Arrange() {
    const std::vector<Transform*> cells = Cells(transform());
    _arranged = cells.size();
    if (cells.empty()) return;
    const float n = static_cast<float>(cells.size());
    const float fit = std::min(1.0f, _maxWidth / (_spacing * n));
    const float step = _spacing * fit;
    for (std::size_t i = 0; i < cells.size(); ++i) {
        Transform& cell = *cells[i];
        const float x = (static_cast<float>(i) - (n - 1.0f) * 0.5f) * step;
        glm::vec3 p = cell.localPosition();
        cell.SetLocalPosition({x, p.y, p.z});
        if (fit < 1.0f) cell.SetLocalScale(cell.localScale() * fit);
    }
}

}  // namespace jw::game
