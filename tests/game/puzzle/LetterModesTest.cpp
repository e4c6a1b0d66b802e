// The three representations of a letter and the switches between them, the throw push in the
// solver's frame, the landing rule and the one-second merge permission timer.

#include <gtest/gtest.h>

#include "LetterRig.h"
#include "engine/core/GameObject.h"
#include "engine/core/ObjectApi.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "game/puzzle/LetterParts.h"

namespace jw::game::test {
namespace {

class LetterModes : public ::testing::Test {
protected:
    LetterModes() : rig(Options()) { rig.StartLevel(); }
    static RigOptions Options() {
        RigOptions o;
        // Without gravity a letter gains no fall speed of its own, so velocities and positions
        // written by a test are not disturbed by it.
        o.gravity = {0, 0, 0};
        return o;
    }
    // Spawned far from everything, so nothing touches it.
    JellyLetter& Letter(char c = 'K') { return rig.Spawn(c, {0, 20, 30}); }
    std::span<glm::vec4> Forces(JellyLetter& l) {
        return letter_parts::SolverData(*letter_parts::Actor(l.gameObject())).externalForces();
    }
    // The list is empty while the letter is out of the solver, so the tests also use it to tell a
    // soft letter from a plain or rigid one. Ask for it again after a mode switch instead of
    // keeping an old copy.
    std::vector<std::uint32_t> Particles(JellyLetter& l) {
        return letter_parts::ActorParticles(*letter_parts::Actor(l.gameObject()));
    }

    LetterRig rig;
};

// Each direction is scaled by 1000 and its y and z change places: (1, 2, 3) becomes (1000, 3000,
// 2000). With rotate set, every particle also gets the angular velocity (-1000, 0, 0).
TEST_F(LetterModes, ThrowForcesGoToTheSolverWithYAndZExchanged) {
    const struct {
        glm::vec3 direction;
        bool rotate;
        glm::vec4 force;
    } cases[] = {
        {{0, 1, 0}, false, {0, 0, 1000, 0}},
        {{1, 2, 3}, false, {1000, 3000, 2000, 0}},
        {{-0.5f, 0, 0.25f}, true, {-500, 250, 0, 0}},
    };
    for (const auto& c : cases) {
        JellyLetter& letter = Letter();
        const auto particles = Particles(letter);
        ASSERT_FALSE(particles.empty());
        auto& solver = letter_parts::SolverData(*letter_parts::Actor(letter.gameObject()));
        // One particle's spin stands for the whole letter here: without rotate, each particle must
        // still show this value after the throw.
        const glm::vec4 spinBefore = solver.angularVelocities()[particles.back()];
        letter.ThrowLetter(c.direction, c.rotate);
        for (std::uint32_t p : Particles(letter)) {
            // Read before another frame runs, so these are the values ThrowLetter wrote and not
            // what a solver step made of them.
            EXPECT_EQ(solver.externalForces()[p], c.force);
            EXPECT_EQ(solver.angularVelocities()[p], c.rotate ? glm::vec4(-1000, 0, 0, 0) : spinBefore);
        }
        // Every case spawns at the same point, so the old letter is removed and a frame run before
        // the next one appears there.
        Destroy(&letter.gameObject());
        rig.Run(0.02f);
    }
}

// The two squish flags are not opposites. Aiming sets IsSquishDiactivate while IsSquishActivate
// stays true, so code that needs the current representation must not derive one flag from the
// other.
TEST_F(LetterModes, AimingModeShowsAPlainMeshWithoutAnyColliderAndReleaseMakesItSoftAgain) {
    JellyLetter& letter = Letter();
    GameObject& go = letter.gameObject();
    const auto mesh = letter.SharedMesh();
    letter.ActivateAimingMode();
    EXPECT_TRUE(letter.IsSquishDiactivate());
    EXPECT_TRUE(letter.IsSquishActivate()) << "aiming leaves the soft flag alone";
    EXPECT_TRUE(Particles(letter).empty()) << "its particles left the solver";
    EXPECT_FALSE(go.GetComponent<render::SkinnedMeshRenderer>()->enabled());
    ASSERT_NE(go.GetComponent<render::MeshRenderer>(), nullptr);
    // The plain mesh filter shows the very mesh the letter had before, so the look carries over
    // when the skinned renderer is switched off.
    EXPECT_EQ(go.GetComponent<render::MeshFilter>()->sharedMesh(), mesh);
    EXPECT_EQ(go.GetComponent<physics::Collider>(), nullptr);

    letter.DiactivateAimingMode();
    // The checks wait one frame after the switch back, by which time the plain renderer and filter
    // must be gone and the particles back in the solver.
    rig.Run(0.02f);
    EXPECT_FALSE(letter.IsSquishDiactivate());
    // Leaving aiming mode counts as a throw; the rigid switch in the next test leaves this flag
    // false.
    EXPECT_TRUE(letter.IsThrowed());
    EXPECT_FALSE(Particles(letter).empty());
    EXPECT_TRUE(go.GetComponent<render::SkinnedMeshRenderer>()->enabled());
    EXPECT_EQ(go.GetComponent<render::MeshRenderer>(), nullptr);
    EXPECT_EQ(go.GetComponent<render::MeshFilter>(), nullptr);
}

// The body starts with the negated particle velocity: (1, -2, 0.5) becomes (-1, 2, -0.5). When
// Init was told to freeze, the z part reads 0 instead of -0.5.
TEST_F(LetterModes, RigidModeTakesTheParticlesVelocityTurnedRoundAndItsConstraints) {
    for (bool freeze : {true, false}) {
        JellyLetter& letter = Letter();
        // Only the last argument differs between the two passes. Init stores the choice, and it
        // takes effect later, when DisactivateSquish creates the body.
        letter.Init(false, letter.ID(), &rig.spawner(), nullptr, false, 3.0f, freeze);
        auto& solver = letter_parts::SolverData(*letter_parts::Actor(letter.gameObject()));
        // Only the front particle gets this velocity, and the body must come out with exactly its
        // negative. In a letter of several particles, an average over all of them would fail the
        // check.
        solver.velocities()[Particles(letter).front()] = glm::vec4(1, -2, 0.5f, 0);
        letter.DisactivateSquish();
        auto* body = letter.GetComponent<physics::Rigidbody>();
        ASSERT_NE(body, nullptr);
        EXPECT_EQ(body->velocity(), glm::vec3(-1, 2, freeze ? 0.0f : -0.5f)) << "frozen axes read zero";
        EXPECT_EQ(body->constraints(), freeze ? 56 : 0);
        EXPECT_EQ(body->collisionDetectionMode(), physics::CollisionDetectionMode::ContinuousDynamic);
        EXPECT_TRUE(body->isKinematicForParticles());
        auto* collider = letter.GetComponent<physics::MeshCollider>();
        ASSERT_NE(collider, nullptr);
        EXPECT_TRUE(collider->convex());
        EXPECT_EQ(collider->sharedMesh(), letter.SharedMesh());
        EXPECT_FALSE(letter.IsSquishActivate());
        EXPECT_FALSE(letter.IsThrowed());

        // Already rigid: a second switch changes nothing.
        letter.DisactivateSquish();
        // Repeating the switch must not add a second Rigidbody, so callers need not check the mode
        // first.
        EXPECT_EQ(letter.gameObject().GetComponents<physics::Rigidbody>().size(), 1u);

        // The way back has to undo everything the rigid switch added: body and collider are gone
        // after a frame, and the letter has particles again.
        letter.ActivateSquish();
        rig.Run(0.02f);
        EXPECT_FALSE(letter.IsSquishDiactivate());
        EXPECT_EQ(letter.GetComponent<physics::Rigidbody>(), nullptr);
        EXPECT_EQ(letter.GetComponent<physics::MeshCollider>(), nullptr);
        EXPECT_FALSE(Particles(letter).empty());
        Destroy(&letter.gameObject());
        rig.Run(0.02f);
    }
}

// Only the z angle survives the switch: (10, 20, 30) becomes (0, 180, 30), with x cleared and y
// set to the half turn whatever they were before.
TEST_F(LetterModes, TheFirstMechanicTurnsARigidLetterHalfARound) {
    JellyLetter& letter = Letter();
    letter.transform().SetEulerAngles({10, 20, 30});
    letter.DisactivateSquish();
    const glm::vec3 e = letter.transform().eulerAngles();
    EXPECT_NEAR(e.x, 0.0f, 1e-3f);
    EXPECT_NEAR(e.y, 180.0f, 1e-3f);
    EXPECT_NEAR(e.z, 30.0f, 1e-3f);
}

// Collisions are handed to OnCollisionEnter directly, so the timing does not depend on when
// physics would report a contact. The landing at 0.1 s is refused; the one at 0.1 + 0.12 = 0.22 s
// is past the limit of 0.2 s and accepted.
TEST_F(LetterModes, AfterABounceOnlyALandingPastTwoTenthsMakesTheLetterSoft) {
    JellyLetter& letter = Letter();
    GameObject* ground = rig.scene().CreateGameObject("Ground");
    // The layer is all that sets this object apart from the wall below, which keeps its default
    // layer and is refused even after the time limit has passed.
    ground->SetLayer(6);
    GameObject* wall = rig.scene().CreateGameObject("Wall");
    Collision onGround;
    onGround.gameObject = ground;
    Collision onWall;
    onWall.gameObject = wall;

    letter.DisactivateSquish();
    letter.Bounce();
    rig.Run(0.1f);
    letter.OnCollisionEnter(onGround);
    EXPECT_TRUE(letter.IsSquishDiactivate()) << "too early";
    rig.Run(0.12f);
    letter.OnCollisionEnter(onWall);
    EXPECT_TRUE(letter.IsSquishDiactivate()) << "neither layer 6 nor a letter";
    letter.OnCollisionEnter(onGround);
    EXPECT_FALSE(letter.IsSquishDiactivate());

    // A letter below counts as ground too.
    letter.DisactivateSquish();
    // The wait counts from the latest bounce, so the second round needs its own 0.22 s before a
    // landing is accepted.
    letter.Bounce();
    rig.Run(0.22f);
    Collision onLetter;
    onLetter.gameObject = &Letter('L').gameObject();
    letter.OnCollisionEnter(onLetter);
    EXPECT_FALSE(letter.IsSquishDiactivate());
}

// The timer starts when the letter is spawned and fires once. At 0.9 s the permission is still
// missing and at 1.1 s it is back; clearing it after that lasts, because no timer is left to
// restore it.
TEST_F(LetterModes, TheMergePermissionComesBackOneSecondAfterEachInit) {
    JellyLetter& letter = Letter();
    letter.NotEnableToCollide();
    rig.Run(0.9f);
    EXPECT_FALSE(letter.IsEnablrToCollide());
    rig.Run(0.2f);
    EXPECT_TRUE(letter.IsEnablrToCollide());
    letter.NotEnableToCollide();
    rig.Run(2.0f);
    EXPECT_FALSE(letter.IsEnablrToCollide()) << "after its second the permission stays cleared";

    // Two Inits, two timers: the later one restores it again.
    letter.Init(false, letter.ID(), &rig.spawner(), nullptr, false, 3.0f, true);
    rig.Run(0.5f);
    // This Init comes 0.5 s after the previous one and does not cancel its timer. Counted from the
    // first Init, the two timers fire at 1.0 s and 1.5 s.
    letter.Init(true, letter.ID(), &rig.spawner(), nullptr, false, 3.0f, true);
    EXPECT_FALSE(letter.IsEnablrToCollide()) << "a merged letter starts without it";
    // Now at 1.1 s, the first Init's timer has fired, though the second Init is only 0.6 s old.
    rig.Run(0.6f);
    EXPECT_TRUE(letter.IsEnablrToCollide());
    letter.NotEnableToCollide();
    // Now at 1.6 s, past the second timer at 1.5 s, which undoes the clearing just above.
    rig.Run(0.5f);
    EXPECT_TRUE(letter.IsEnablrToCollide());
}

// IsSquishActivate drops at once, but the switch to a rigid body waits for the 3 s effect: the
// letter is still soft at 2.9 s and rigid at 3.1 s. In between, both squish flags are false.
TEST_F(LetterModes, AFreedLetterTurnsRigidAfterItsJellyEffectAndStaysSo) {
    JellyLetter& letter = Letter();
    letter.StartDiactivatingSquish();
    EXPECT_FALSE(letter.IsSquishActivate());
    rig.Run(2.9f);
    EXPECT_FALSE(letter.IsSquishDiactivate());
    rig.Run(0.2f);
    EXPECT_TRUE(letter.IsSquishDiactivate());
    EXPECT_NE(letter.GetComponent<physics::Rigidbody>(), nullptr);
    // Killing the tweens stops a pending switch.
    JellyLetter& other = Letter('M');
    other.StartDiactivatingSquish();
    other.KillTweens();
    // Longer than the 3 s effect, so a switch that had survived KillTweens would have happened by
    // now.
    rig.Run(3.5f);
    EXPECT_FALSE(other.IsSquishDiactivate());
}

}  // namespace
}  // namespace jw::game::test
