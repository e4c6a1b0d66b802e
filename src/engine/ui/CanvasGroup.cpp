#include "engine/ui/CanvasGroup.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"

namespace jw::ui {

GroupState GroupState::With(const CanvasGroup& group) const {
    if (!group.enabled()) return *this;
    // A group's alpha is kept in 0..1 when set, but a scene file may hold anything.
    const float a = std::isfinite(group.alpha()) ? std::clamp(group.alpha(), 0.0f, 1.0f) : 1.0f;
    return {alpha * a, interactable && group.interactable(), blocksRaycasts && group.blocksRaycasts()};
}

void CanvasGroup::SetAlpha(float alpha) { _alpha = std::isfinite(alpha) ? std::clamp(alpha, 0.0f, 1.0f) : 1.0f; }

GroupState CanvasGroup::Resolve(const GameObject& object) {
    GroupState state;
    for (const Transform* t = &object.transform(); t; t = t->parent())
        for (const CanvasGroup* g : t->gameObject().GetComponents<CanvasGroup>()) state = state.With(*g);
    return state;
}

}  // namespace jw::ui
