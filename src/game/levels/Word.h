#pragma once
// Marks the root of one word's label in the win phrase, so the labels of the last showing can be
// found and removed.

#include "engine/core/Component.h"

namespace jw::game {

class Word final : public Component {
    JW_COMPONENT(Word)
};

}  // namespace jw::game
