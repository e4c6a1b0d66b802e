// Merges on the letter rig: letters dropped onto each other merge through the solver's own
// contacts; the new letter stands at the midpoint, pops in, is offered to the goal word and hops in
// the throwing mechanics; a merge that cannot make its letter does not begin.

#include <algorithm>
#include <vector>

#include <gtest/gtest.h>

#include "LetterRig.h"
#include "engine/core/ErrorBoundary.h"
#include "engine/core/GameObject.h"
#include "engine/core/ObjectApi.h"
#include "engine/physics/Rigidbody.h"
#include "game/puzzle/MergeCollider.h"
#include "game/puzzle/UILetter.h"

namespace jw::game::test {
namespace {

// Sorted, so that a comparison does not depend on the order in which the scene lists its letters.
std::vector<int> Grades(const std::vector<JellyLetter*>& letters) {
    std::vector<int> out;
    for (const JellyLetter* l : letters) out.push_back(l->ID());
    std::sort(out.begin(), out.end());
    return out;
}

// In the goal word "CB" the B is cell 1 and the C is cell 0, so the first merge opens the second
// cell and the next merge completes the word.
TEST(Merge, LettersDroppedOntoEachOtherMergeThroughTheSolversContacts) {
    RigOptions o;
    o.goalWord = "CB";
    LetterRig rig(o);
    rig.StartLevel();
    rig.Run(0.5f);
    const std::size_t inPlay = rig.LettersInScene().size();  // the letter in hand and the waiting one

    // Two A on the floor side by side would never touch; one dropped on the other does.
    rig.Spawn('A', {0, 0.6f, 0});
    // The small sideways offset still leaves this letter above the first, so it falls onto it.
    rig.Spawn('A', {0.1f, 3.0f, 0});
    rig.Run(1.5f);
    std::vector<JellyLetter*> free;
    // The letters in hand and waiting are not soft, so this filter leaves only those lying free in
    // the arena.
    for (JellyLetter* l : rig.LettersInScene())
        if (!l->IsSquishDiactivate()) free.push_back(l);
    EXPECT_EQ(Grades(free), std::vector<int>{1}) << "two A became one B";
    // Two letters were added and one is left of them, hence one more than before the drop.
    EXPECT_EQ(rig.LettersInScene().size(), inPlay + 1);
    EXPECT_TRUE(rig.goal().IsOpened(1));
    EXPECT_FALSE(rig.goal().IsOpened(0));
    rig.Run(0.6f);
    EXPECT_FALSE(rig.goal().Cell(1)->IsShown()) << "the copy's flight has landed on the cell";

    // A B dropped on that B makes a C, which completes the word.
    const glm::vec3 at = free.front()->transform().position();
    rig.Spawn('B', at + glm::vec3(0.1f, 2.5f, 0));
    rig.Run(1.5f);
    // The old pointer leads to a letter the merge has destroyed, so the list is emptied and filled
    // again before it is read.
    free.clear();
    for (JellyLetter* l : rig.LettersInScene())
        if (!l->IsSquishDiactivate()) free.push_back(l);
    EXPECT_EQ(Grades(free), std::vector<int>{2});
    EXPECT_TRUE(rig.goal().IsOpened(0));
    EXPECT_TRUE(rig.switcher().IsScreenShowen()) << "the complete word raised the win";
}

// MergeLetters is called directly, with the grade of the new letter as its first argument. The
// letters stand at (0, 0, 5) and (2, 4, 5), so the new one belongs at (1, 2, 5); the (9, 9, 9)
// passed along must not show in its place.
TEST(Merge, TheNewLetterTakesTheMidpointAndTheFirstLettersRotation) {
    RigOptions o;
    o.gravity = {0, 0, 0};
    o.goalWord = "BE";
    LetterRig rig(o);
    rig.StartLevel();
    JellyLetter& a = rig.Spawn('A', {0, 0, 5});
    JellyLetter& b = rig.Spawn('A', {2, 4, 5});
    // The merge destroys both letters, after which a and b may no longer be used. A Ref turns
    // false when its letter is gone, so it can still be asked.
    const Ref<JellyLetter> aRef = &a, bRef = &b;
    const glm::quat turned = glm::angleAxis(glm::radians(30.0f), glm::vec3(0, 0, 1));
    a.transform().SetRotation(turned);
    rig.ClearFeedback();
    rig.spawner().MergeLetters(1, &a, &b, glm::vec3(9.0f));
    // Taking the merge permission away after the request does not stop a merge that has begun.
    a.NotEnableToCollide();
    b.NotEnableToCollide();
    EXPECT_TRUE(rig.Playing("merge"));
    EXPECT_EQ(rig.HapticCount(haptics::HapticPreset::Failure), 1);
    EXPECT_EQ(rig.LastShake(), glm::vec2(4.0f, 0.7f));
    // A second request for the pair while it merges does nothing.
    rig.spawner().MergeLetters(1, &a, &b, glm::vec3(0.0f));
    // The count stays at 1, so the pair is already claimed while its 0.11 s run, and a repeated
    // contact cannot start a second merge.
    EXPECT_EQ(rig.HapticCount(haptics::HapticPreset::Failure), 1);
    rig.Run(0.1f);
    EXPECT_TRUE(aRef && bRef) << "both still there during the 0.11 s";
    EXPECT_NEAR(a.transform().localScale().x, 0.2f, 0.03f);
    // This brings the total to 0.12 s, just past the 0.11 s of the merge, so both old letters are
    // gone and the new one has hardly moved.
    rig.Run(0.02f);
    EXPECT_FALSE(aRef);
    EXPECT_FALSE(bRef);
    JellyLetter* merged = nullptr;
    for (JellyLetter* l : rig.LettersInScene())
        if (l->ID() == 1) merged = l;
    ASSERT_NE(merged, nullptr);
    EXPECT_NEAR(glm::distance(merged->transform().position(), glm::vec3(1, 2, 5)), 0.0f, 0.05f);
    // The bodies settle a little while they merge; the second letter's rotation (none) would be 15
    // degrees of quaternion arc away, a dot of 0.966.
    EXPECT_GT(std::abs(glm::dot(merged->transform().rotation(), turned)), 0.99f);
    EXPECT_TRUE(merged->IsEnablrToCollide()) << "not marked as merged: it may merge again at once";
    EXPECT_TRUE(rig.goal().IsOpened(0));
    EXPECT_EQ(rig.scene().FindObjectsOfType<MergeCollider>().size(), 1u);
    // The trigger appeared with the new letter, at most about 0.01 s before the previous check.
    // After 0.96 s it must still be there, and after another 0.06 s, 1.02 s in all, its second is
    // over.
    rig.Run(0.96f);
    EXPECT_EQ(rig.scene().FindObjectsOfType<MergeCollider>().size(), 1u);
    rig.Run(0.06f);
    EXPECT_TRUE(rig.scene().FindObjectsOfType<MergeCollider>().empty()) << "the trigger lives one second";
}

// The two table sizes reach the refusal differently. With 110 slots, grade 26 lies inside the
// table but has no template; with 26 slots, the last index is 25 and grade 26 lies past the end.
TEST(Merge, TwoZOrTwoNinesDoNotMergeIntoAGradeWithoutATemplate) {
    for (int slots : {110, 26}) {
        RigOptions o;
        o.gravity = {0, 0, 0};
        o.templateSlots = slots;
        LetterRig rig(o);
        rig.StartLevel();
        JellyLetter& z1 = rig.Spawn('Z', {-1, 2, 5});
        JellyLetter& z2 = rig.Spawn('Z', {1, 2, 5});
        const Ref<JellyLetter> z1Ref = &z1, z2Ref = &z2;
        const std::size_t before = rig.LettersInScene().size();
        // Compared again at the end: the merge must be refused by a check, not by an exception
        // that the error boundary catches.
        const std::size_t errors = CaughtErrorCount();
        rig.ClearFeedback();
        rig.spawner().MergeLetters(26, &z1, &z2, glm::vec3(0.0f));
        EXPECT_FALSE(rig.Playing("merge"));
        EXPECT_EQ(rig.HapticCount(haptics::HapticPreset::Failure), 0);
        // Well past the 0.11 s a merge takes, so one that had started quietly would show by now.
        rig.Run(0.3f);
        EXPECT_TRUE(z1Ref && z2Ref) << slots;
        EXPECT_EQ(rig.LettersInScene().size(), before);
        EXPECT_EQ(CaughtErrorCount(), errors);
        EXPECT_NEAR(z1Ref->transform().localScale().x, 1.0f, 1e-5f) << "no shrink either";
        // A '9' is grade 109 and needs the larger table to be spawned at all. Two of them ask for
        // grade 110, one past the last index of 109.
        if (slots == 110) {
            JellyLetter& n1 = rig.Spawn('9', {-1, 6, 5});
            JellyLetter& n2 = rig.Spawn('9', {1, 6, 5});
            const Ref<JellyLetter> n1Ref = &n1, n2Ref = &n2;
            rig.spawner().MergeLetters(110, &n1, &n2, glm::vec3(0.0f));
            rig.Run(0.3f);
            EXPECT_TRUE(n1Ref && n2Ref);
        }
    }
}

// The letters are cleared while their merge is still pending. When its 0.11 s are over, neither a
// new letter nor a trigger sphere may appear.
TEST(Merge, LettersRemovedBeforeTheMergeCompletesLeaveNothingBehind) {
    RigOptions o;
    o.gravity = {0, 0, 0};
    LetterRig rig(o);
    rig.StartLevel();
    JellyLetter& a = rig.Spawn('C', {-1, 2, 5});
    JellyLetter& b = rig.Spawn('C', {1, 2, 5});
    const std::size_t before = rig.LettersInScene().size();
    rig.spawner().MergeLetters(3, &a, &b, glm::vec3(0.0f));
    rig.spawner().ClearLetters();
    rig.Run(0.3f);
    EXPECT_TRUE(rig.LettersInScene().empty());
    // Shows that there were letters to clear; without it, the check for an empty scene could pass
    // on a level that never had any.
    EXPECT_LT(rig.LettersInScene().size(), before);
    EXPECT_TRUE(rig.scene().FindObjectsOfType<MergeCollider>().empty());
}

// In Drop the new letter is soft from the start and has no body. In Sling it begins as a rigid
// body, is pushed upward, and turns soft again when it lands.
TEST(Merge, InTheThrowingMechanicsTheNewLetterHopsAsARigidBodyAndLandsSoft) {
    for (Mechanic mechanics : {Mechanic::Drop, Mechanic::Sling}) {
        RigOptions o;
        o.mechanics = mechanics;
        LetterRig rig(o);
        rig.StartLevel();
        rig.Run(0.5f);
        JellyLetter& a = rig.Spawn('D', {0, 0.6f, 0});
        JellyLetter& b = rig.Spawn('D', {1.0f, 0.6f, 0});
        rig.Run(0.1f);
        rig.spawner().MergeLetters(4, &a, &b, glm::vec3(0.0f));
        // Just past the 0.11 s of the merge, so the letter is examined at the start of its hop.
        rig.Run(0.12f);
        JellyLetter* merged = nullptr;
        for (JellyLetter* l : rig.LettersInScene())
            if (l->ID() == 4) merged = l;
        ASSERT_NE(merged, nullptr) << MechanicName(mechanics);
        auto* body = merged->GetComponent<physics::Rigidbody>();
        if (mechanics == Mechanic::Drop) {
            EXPECT_EQ(body, nullptr);
            EXPECT_FALSE(merged->IsSquishDiactivate());
            continue;
        }
        ASSERT_NE(body, nullptr);
        EXPECT_TRUE(merged->IsSquishDiactivate());
        EXPECT_EQ(body->constraints(), 56);
        const glm::vec3 w = body->angularVelocity();
        // Only the limit of the spin is checked, about 6.67 either way, not an exact value.
        EXPECT_LE(std::abs(w.z), 20.0f / 3.0f + 1e-4f);
        const float startY = merged->transform().position().y;
        // Taking a step of 0.02 s, 400 newtons give 1 kg a speed of 8. Over 0.15 s that is about 8
        // × 0.15 - 10 × 0.15² = 0.98 units of rise, well above the 0.3 asked for.
        rig.Run(0.15f);
        // (0, 400, 40) newtons for a step on a 1 kg body against a gravity of 20: up it goes.
        EXPECT_GT(merged->transform().position().y, startY + 0.3f);
        EXPECT_NEAR(merged->transform().position().z, 0.0f, 0.01f) << "frozen along z: the push there does nothing";
        // Long enough for the hop to end and for the landing to swap the body for particles.
        rig.Run(3.0f);
        EXPECT_FALSE(merged->IsSquishDiactivate()) << "its landing made it soft again";
        EXPECT_EQ(merged->GetComponent<physics::Rigidbody>(), nullptr);
    }
}

TEST(Merge, TheNewLetterPopsInPastItsSizeAndSettlesAtIt) {
    // In the throwing mechanics the letter hops as a rigid body while it grows.
    for (Mechanic mechanics : {Mechanic::Drop, Mechanic::Sling}) {
        SCOPED_TRACE(MechanicName(mechanics));
        RigOptions o;
        o.mechanics = mechanics;
        LetterRig rig(o);
        rig.StartLevel();
        rig.Run(0.5f);
        // Grade 4 is an E, the letter the two D will make. Its size is measured on a sample, so
        // the scales below can be read as fractions of the final size.
        JellyLetter& sample = rig.Spawn('E', {-3, 3, 0});
        const float own = sample.transform().localScale().x;  // an E's own size
        // The sample has to go before the merge: mergedLetter looks for grade 4 and could
        // otherwise return this one.
        sample.DestroyLetter();
        JellyLetter& a = rig.Spawn('D', {0, 0.6f, 0});
        JellyLetter& b = rig.Spawn('D', {1.0f, 0.6f, 0});
        rig.Run(0.1f);
        rig.spawner().MergeLetters(4, &a, &b, glm::vec3(0.0f));
        const auto mergedLetter = [&]() -> JellyLetter* {
            for (JellyLetter* l : rig.LettersInScene())
                if (l->ID() == 4) return l;
            return nullptr;
        };
        // Waits at most 20 × 0.02 = 0.4 s and stops at the first frame that has the letter, so
        // that the first scale recorded is still a small one.
        int waited = 0;
        while (!mergedLetter() && waited++ < 20) rig.Run(0.02f);
        const Ref<JellyLetter> merged = mergedLetter();
        ASSERT_TRUE(merged);
        std::vector<float> scales{merged->transform().localScale().x / own};
        // 25 frames of 0.02 s follow the letter for 0.5 s, enough to include the overshoot and the
        // return. The Ref in the condition ends the loop if the letter is destroyed on the way.
        for (int frame = 0; frame < 25 && merged; ++frame) {
            rig.Run(0.02f);
            scales.push_back(merged->transform().localScale().x / own);
        }
        ASSERT_TRUE(merged);
        EXPECT_LT(scales.front(), 0.7f) << "it starts small";
        const auto peak = std::max_element(scales.begin(), scales.end());
        EXPECT_NEAR(*peak, 1.12f, 0.02f) << "it overshoots its size";
        // The first sample has index 0, so the peak may come no earlier than the sixth frame, 0.12
        // s after the letter was first seen.
        EXPECT_GT(peak - scales.begin(), 5) << "grows for a while first";
        EXPECT_FLOAT_EQ(scales.back(), 1.0f) << "and rests at its own size";
        EXPECT_EQ(merged->transform().localScale(), glm::vec3(own)) << "the same on every axis";
    }
}

}  // namespace
}  // namespace jw::game::test
