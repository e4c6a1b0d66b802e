#pragma once
// How many stars a win of this level earns, one to three by the moves left when the word opens:
// the thresholds are the level's own, set on its template's root beside its LevelSettings (the
// level generators work them out from the moves the level gives over the fewest it needs).

#include "engine/core/Component.h"

namespace jw::game {

class LevelStars final : public Component {
    JW_COMPONENT(LevelStars)

public:
    static constexpr int kMostStars = 3;

    // 3 with at least `_threeStars` moves left, else 2 with at least `_twoStars`, else 1.
    int StarsFor(int movesLeft) const;
    // What a level without this component earns: any win is one star.
    static int StarsFor(const LevelStars* stars, int movesLeft) { return stars ? stars->StarsFor(movesLeft) : 1; }

    int twoStars() const { return _twoStars; }
    int threeStars() const { return _threeStars; }

    void Reflect(FieldVisitor& v) override {
        v.Field("_twoStars", _twoStars);
        v.Field("_threeStars", _threeStars);
    }

private:
    int _twoStars = 1;
    int _threeStars = 2;
};

}  // namespace jw::game
