#pragma once
// The stars of a win, on the win screen above the phrase: when the screen is shown it lights one to
// three stars by the moves left (the level's LevelStars), keeps the best per level and mechanic
// (StarProgress) and pays the wallet coins by the stars, once per level played however many
// times the win is shown (a repeated report, a loss turned into a win). The coins won and the moves
// left count up from 0 as the screen opens.

#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace jw::game {

class WinStars final : public Component {
    JW_COMPONENT(WinStars)

public:
    void OnEnable() override;
    void Reflect(FieldVisitor& v) override {
        v.Field("_stars", _stars);
        v.Field("_coins", _coins);
        v.Field("_movesLeft", _movesLeft);
        v.Field("_countSeconds", _countSeconds);
        v.Field("_coinsPerStar", _coinsPerStar);
        v.Field("_litColor", _litColor);
        v.Field("_dimColor", _dimColor);
    }

    int shownStars() const { return _shown; }

private:
    std::vector<Ref<ui::Image>> _stars;  // first to third
    Ref<ui::Text> _coins;                // "+150"
    Ref<ui::Text> _movesLeft;            // "3"; may be absent
    float _countSeconds = 1.0f;
    int _coinsPerStar = 50;
    glm::vec4 _litColor{1.0f, 0.84f, 0.2f, 1.0f};
    glm::vec4 _dimColor{1.0f, 1.0f, 1.0f, 0.22f};
    ObjectId _paidFor;  // the level clone already paid for
    int _shown = 0;
};

}  // namespace jw::game
