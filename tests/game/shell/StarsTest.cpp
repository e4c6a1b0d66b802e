// Stars: a win's count by the moves left against the level's thresholds, the best kept per level
// and mechanic, and a mechanic card's sum out of what its levels hold.

#include "ShellFixture.h"
#include "engine/ui/Text.h"
#include "game/levels/LevelStars.h"
#include "game/levels/StarProgress.h"
#include "game/shell/MechanicStars.h"

namespace jw::game::test {
namespace {

// Follows a star count from a won level to a mechanic's card: LevelStars rates the moves left,
// StarProgress keeps the best rating in storage::Prefs, and MechanicStars writes the earned sum
// against the possible one on a label. Fields are filled through each component's own Reflect,
// with a small visitor that matches them by name. The storage test also reads and writes the Prefs
// keys directly, so the key format is part of what it holds.
class StarsTest : public ShellFixture {};

TEST_F(StarsTest, MovesLeftGiveOneToThreeStarsByTheLevelsThresholds) {
    auto& stars = *scene->CreateGameObject("Level")->AddComponent<LevelStars>();
    // Two stars from 2 moves left, three from 5.
    struct {
        const char* field;
        int value;
    } fields[] = {{"_twoStars", 2}, {"_threeStars", 5}};
    for (const auto& f : fields) {
        // Sets the int field whose name matches. The using line keeps the other Visit overloads
        // visible, which the override would otherwise hide.
        struct Setter final : FieldPicker {
            using FieldPicker::Visit;
            const char* name;
            int value;
            void Visit(const char* n, int& v) override {
                if (std::string_view(n) == name) v = value;
            }
        } s;
        s.name = f.field;
        s.value = f.value;
        stars.Reflect(s);
    }
    // Each threshold is tried from both sides, 1 and 2, then 4 and 5; a win with no moves left
    // still earns one star.
    const std::pair<int, int> cases[] = {{0, 1}, {1, 1}, {2, 2}, {4, 2}, {5, 3}, {40, 3}};
    for (auto [left, expected] : cases) EXPECT_EQ(stars.StarsFor(left), expected) << left << " moves left";
    EXPECT_EQ(LevelStars::StarsFor(nullptr, 10), 1) << "a level without thresholds: any win is one star";
}

TEST_F(StarsTest, TheBestIsKeptPerLevelAndMechanicAndNeverGoesDown) {
    EXPECT_EQ(StarProgress::Best(Mechanic::Sling, 4), 0) << "never won";
    EXPECT_TRUE(StarProgress::Record(Mechanic::Sling, 4, 2));
    EXPECT_FALSE(StarProgress::Record(Mechanic::Sling, 4, 1));
    EXPECT_FALSE(StarProgress::Record(Mechanic::Sling, 4, 2));
    EXPECT_EQ(StarProgress::Best(Mechanic::Sling, 4), 2);
    EXPECT_EQ(StarProgress::Best(Mechanic::Launcher, 4), 0) << "another mechanic's level of the same index";
    // 9 beats the best of 2, so it counts as a rise, though 3 is what gets stored.
    EXPECT_TRUE(StarProgress::Record(Mechanic::Sling, 4, 9));
    EXPECT_EQ(storage::Prefs::Instance().GetInt("Stars_2_4"), 3) << "kept within three";

    // A damaged or hand-edited value reads as a count in range.
    storage::Prefs::Instance().SetInt("Stars_2_7", -5);
    storage::Prefs::Instance().SetInt("Stars_2_8", 70);
    EXPECT_EQ(StarProgress::Best(Mechanic::Sling, 7), 0);
    EXPECT_EQ(StarProgress::Best(Mechanic::Sling, 8), 3);
    RestartApp();
    EXPECT_EQ(StarProgress::Best(Mechanic::Sling, 4), 3) << "kept across a restart";
    // Level 4 gives 3, level 7 gives 0 and level 8 gives 3; a list of 5 ends at index 4, so only
    // the first 3 remains below.
    EXPECT_EQ(StarProgress::Earned(Mechanic::Sling, 10), 6);
    EXPECT_EQ(StarProgress::Earned(Mechanic::Sling, 5), 3) << "only the list's levels count";
}

TEST_F(StarsTest, AMechanicsCardShowsItsStarsOutOfThePossible) {
    StarProgress::Record(Mechanic::Tap, 0, 3);
    StarProgress::Record(Mechanic::Tap, 2, 1);
    GameObject* card = scene->CreateGameObject("Card");
    auto* label = scene->CreateGameObject("Count", &card->transform())->AddComponent<ui::Text>();
    auto* stars = card->AddComponent<MechanicStars>();
    SetRef(*stars, "_label", label);
    struct Setter final : FieldPicker {
        using FieldPicker::Visit;
        void Visit(const char* n, int& v) override {
            if (std::string_view(n) == "_mechanics") v = StoredNumber(Mechanic::Tap);
            if (std::string_view(n) == "_levelCount") v = 25;
        }
    } s;
    stars->Reflect(s);
    Run(0.05f);
    // 3 + 1 earned, out of 25 levels at 3 stars each.
    EXPECT_EQ(label->text(), "4/75");
}

}  // namespace
}  // namespace jw::game::test
