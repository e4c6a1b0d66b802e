// Breakable obstacles on the letter rig: the looks swap, the pieces shrink away once, the merge's
// trigger sphere breaks what it reaches in every mechanic, and a broken ice cube frees its letter.

#include <gtest/gtest.h>

#include "LetterRig.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Rigidbody.h"
#include "game/puzzle/obstacles/Box.h"
#include "game/puzzle/obstacles/BreakParts.h"
#include "game/puzzle/obstacles/IceCube.h"

namespace jw::game::test {
namespace {

// The true argument also counts pieces on inactive objects, so zero means that they are destroyed
// and not merely hidden.
int PiecesLeft(LetterRig& rig, const std::string& obstacle) {
    return static_cast<int>(rig.Find("Level/" + obstacle + "/Broken").GetComponentsInChildren<BreakParts>(true).size());
}

TEST(Obstacles, ABrokenBoxTakesItsPlaceAndItsPiecesShrinkAwayOnce) {
    RigOptions o;
    o.levelChildren = {LetterRig::Obstacle("Box", "Crate", {2, 1, 3}, 3)};
    LetterRig rig(o);
    rig.Run(0.04f);
    GameObject& intact = rig.Find("Level/Crate/Unbroken");
    GameObject& broken = rig.Find("Level/Crate/Broken");
    // The intact look is moved and turned away from where it was built, so the broken look can
    // only match by copying its pose at the moment of the break.
    intact.transform().SetPosition({2.5f, 1.2f, 3});
    intact.transform().SetEulerAngles({0, 0, 30});
    Box& box = *rig.Find("Level/Crate").GetComponent<Box>();

    rig.ClearFeedback();
    box.Break();
    EXPECT_TRUE(rig.Playing("break_box"));
    EXPECT_EQ(rig.HapticCount(haptics::HapticPreset::MediumImpact), 1);
    EXPECT_EQ(rig.LastShake(), glm::vec2(3.0f, 0.5f));
    EXPECT_FALSE(intact.activeSelf());
    EXPECT_TRUE(broken.activeSelf());
    EXPECT_NEAR(glm::distance(broken.transform().position(), glm::vec3(2.5f, 1.2f, 3)), 0.0f, 1e-5f);
    // A quaternion and its negative are the same rotation, so the sign of the dot product is
    // dropped.
    EXPECT_NEAR(std::abs(glm::dot(broken.transform().rotation(), intact.transform().rotation())), 1.0f, 1e-5f);
    rig.Run(1.0f);
    box.Break();  // the feedback again, but the pieces already on their way ignore it
    EXPECT_EQ(rig.HapticCount(haptics::HapticPreset::MediumImpact), 2);
    Transform& piece = rig.Find("Level/Crate/Broken/Piece0").transform();
    // The pieces shrink evenly from 1 to 0.1 in 2 s, so halfway they measure (1 + 0.1) / 2 = 0.55.
    EXPECT_NEAR(piece.localScale().x, 0.55f, 0.03f);
    rig.Run(0.96f);
    // At 1.96 s the scale is 1 - 0.45 × 1.96 = 0.118. Had the second break started the shrinking
    // over, it would still be near 0.57.
    EXPECT_NEAR(piece.localScale().x, 0.1f, 0.03f);
    rig.Run(0.08f);
    // 2.04 s after the first break the pieces have finished and are destroyed.
    EXPECT_EQ(PiecesLeft(rig, "Crate"), 0);

    rig.ClearFeedback();
    box.Break();  // its pieces are gone: the feedback all the same
    EXPECT_TRUE(rig.Playing("break_box"));
    EXPECT_EQ(rig.HapticCount(haptics::HapticPreset::MediumImpact), 1);
    EXPECT_EQ(rig.LastShake(), glm::vec2(3.0f, 0.5f));
}

// The letters at x -0.6 and 0.6 merge at x 0. The near box's centre is 3.2 away, outside the reach
// of 3, and it still breaks because its collider extends toward the sphere.
TEST(Obstacles, TheMergeSphereBreaksWhatItReachesInEveryMechanicAndNothingFarther) {
    for (Mechanic mechanics : {Mechanic::Drop, Mechanic::Sling}) {
        RigOptions o;
        o.mechanics = mechanics;
        // Without gravity the pair stays at height 10, level with both obstacles, until the merge
        // is done.
        o.gravity = {0, 0, 0};
        o.levelChildren = {LetterRig::Obstacle("Box", "Near", {3.2f, 10, 0}),
                           LetterRig::Obstacle("Glass", "Far", {-4.5f, 10, 0})};
        LetterRig rig(o);
        rig.StartLevel();
        rig.Run(0.04f);
        JellyLetter& a = rig.Spawn('E', {-0.6f, 10, 0});
        JellyLetter& b = rig.Spawn('E', {0.6f, 10, 0});
        rig.spawner().MergeLetters(5, &a, &b, glm::vec3(0.0f));
        a.NotEnableToCollide();
        b.NotEnableToCollide();
        rig.Run(0.3f);
        // The near box's collider comes within 3 units of the new letter, the far pane's does not.
        EXPECT_FALSE(rig.Find("Level/Near/Unbroken").activeSelf()) << MechanicName(mechanics);
        // 1.3 s after the request the trigger's one second has passed, so the far pane has
        // outlasted it.
        rig.Run(1.0f);
        EXPECT_TRUE(rig.Find("Level/Far/Unbroken").activeSelf()) << MechanicName(mechanics);
    }
}

// The intact look of an obstacle a thrown letter breaks: its collider reports the particles' push.
nlohmann::json StruckOnHit(nlohmann::json obstacle) {
    // The obstacle was passed by value, so this changes a copy and the caller's description stays
    // a plain one. Only the intact child gets the extra components.
    for (auto& child : obstacle["children"])
        if (child["name"] == "Unbroken") {
            // The body has its gravity switched off, so it does not fall from its place before a
            // letter hits it.
            child["components"].push_back(
                {{"type", "Rigidbody"}, {"fields", {{"_useGravity", false}, {"_constraints", 126}}}});
            child["components"].push_back({{"type", "BreakOnHit"}});
        }
    return obstacle;
}

// The second and third cases each change one thing from the first, which shows that a break needs
// both a throwing mechanic and a collider that reports hits.
TEST(Obstacles, ALetterThatHitsABoxBreaksItInTheThrowingMechanicsOnly) {
    struct Case {
        Mechanic mechanics;
        bool onHit;  // the box's collider reports hits
        bool breaks;
    } cases[] = {{Mechanic::Sling, true, true}, {Mechanic::Drop, true, false}, {Mechanic::Sling, false, false}};
    for (const Case& c : cases) {
        RigOptions o;
        o.mechanics = c.mechanics;
        const auto box = LetterRig::Obstacle("Box", "Crate", {0, 0.6f, 0}, 2);
        o.levelChildren = {c.onHit ? StruckOnHit(box) : box};
        LetterRig rig(o);
        rig.StartLevel();
        rig.Run(0.04f);
        // The letter is let go above the box, so gravity alone brings it down on it.
        rig.Spawn('E', {0.0f, 4.0f, 0.0f});
        rig.Run(1.5f);
        EXPECT_EQ(!rig.Find("Level/Crate/Unbroken").activeSelf(), c.breaks)
            << "mechanic " << MechanicName(c.mechanics) << (c.onHit ? ", reporting hits" : ", a plain collider");
        EXPECT_NEAR(rig.Find("Level/Crate").transform().position().y, 0.6f, 1e-4f) << "the box itself never moves";
    }
}

// The goal word "CCX" has C twice, so one freed letter opens cells 0 and 1. The letter starts
// outside the spawner's list and joins it only when the ice breaks.
TEST(Obstacles, ABrokenIceCubeFreesItsLetterIntoPlay) {
    RigOptions o;
    o.goalWord = "CCX";
    o.mechanics = Mechanic::Sling;
    o.levelChildren = {LetterRig::Obstacle("IceCube", "Ice", {0, 2, 0}, 2, 'C')};
    LetterRig rig(o);
    rig.StartLevel();
    rig.Run(0.5f);
    JellyLetter& frozen = *rig.Find("Level/Ice/Frozen").GetComponent<JellyLetter>();
    const auto before = rig.Spawned();
    EXPECT_EQ(std::find(before.begin(), before.end(), &frozen), before.end());
    const glm::vec3 heldAt = frozen.transform().position();
    rig.Run(0.5f);
    // Exact equality is meant: even a small drift would show that the letter was being simulated
    // inside the ice.
    EXPECT_EQ(frozen.transform().position(), heldAt) << "a frozen letter is not simulated";

    rig.Find("Level/Ice").GetComponent<IceCube>()->Break();
    EXPECT_TRUE(rig.Playing("break_ice"));
    const auto spawned = rig.Spawned();
    EXPECT_NE(std::find(spawned.begin(), spawned.end(), &frozen), spawned.end());
    EXPECT_EQ(frozen.ID(), 2);
    // Freeing moves the letter under the spawner's solver object, where it is simulated like the
    // others.
    EXPECT_EQ(&frozen.transform().parent()->gameObject(), &rig.Find("Spawner/Solver"));
    EXPECT_TRUE(rig.goal().IsOpened(0));
    EXPECT_TRUE(rig.goal().IsOpened(1));
    EXPECT_EQ(rig.goal().FlightsInAir(), 2u) << "both C cells, each with its own flight";
    EXPECT_FALSE(frozen.IsSquishDiactivate());
    rig.Run(0.5f);
    EXPECT_LT(frozen.transform().position().y, heldAt.y) << "free, it falls";
    // With the 0.5 s before it this makes 2.9 s since the break, just short of the 3 s effect; the
    // next 0.2 s go past it.
    rig.Run(2.4f);
    EXPECT_FALSE(frozen.IsSquishDiactivate());
    rig.Run(0.2f);
    EXPECT_TRUE(frozen.IsSquishDiactivate()) << "rigid after its jelly effect";
    EXPECT_NE(frozen.GetComponent<physics::Rigidbody>(), nullptr);

    // The pieces went 2 s after the break; a second break still frees (offers) the letter again
    // and plays its feedback.
    rig.ClearFeedback();
    // The letter is rigid by now, so this break has to turn it back to soft and not merely leave
    // it as it was.
    rig.Find("Level/Ice").GetComponent<IceCube>()->Break();
    EXPECT_TRUE(rig.Playing("break_ice"));
    EXPECT_FALSE(frozen.IsSquishDiactivate()) << "soft again, its jelly effect started over";
}

TEST(Obstacles, AnIceCubeWithoutALetterOnlySwapsItsLooks) {
    RigOptions o;
    o.mechanics = Mechanic::Sling;
    o.levelChildren = {LetterRig::Obstacle("IceCube", "Ice", {0, 2, 0}, 1)};
    LetterRig rig(o);
    rig.StartLevel();
    rig.Run(0.5f);
    const std::size_t letters = rig.Spawned().size();
    // Goes through OnCollision instead of Break, in a throwing mechanic, where a collision is
    // allowed to break an obstacle.
    rig.Find("Level/Ice").GetComponent<IceCube>()->OnCollision();
    EXPECT_FALSE(rig.Find("Level/Ice/Unbroken").activeSelf());
    // With no letter inside there is nothing to free, so the spawner's list must not grow.
    EXPECT_EQ(rig.Spawned().size(), letters);
}

}  // namespace
}  // namespace jw::game::test
