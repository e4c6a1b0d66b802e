/*
 * Steps rigid bodies through falls, pushes, sleep, fast impacts and rebuilds, and checks how they
 * move. Most tests build a row of bodies from a table, kept apart so that they do not disturb each
 * other, then step them together and compare each with its own row. Forces and hand-made moves are
 * applied before the step meant to feel them. Where a fault could show for a moment and be gone by
 * the end, the test looks after every single step instead of once at the finish.
 */
#include <algorithm>

#include "PhysicsFixture.h"

namespace jw::physics::test {
namespace {

using RigidBodyTest = PhysicsTest;

TEST_F(RigidBodyTest, ConvexBodyFallsBouncesAndComesToRestOnTheFloor) {
    StaticBox("floor", {0, -0.5f, 0}, {20, 1, 20})->SetBounciness(0.5f);
    GameObject* blob = Make("blob", {0, 2, 0});
    auto* collider = blob->AddComponent<MeshCollider>();
    collider->SetConvex(true);
    collider->SetSharedMesh(EllipsoidMesh({0.5f, 0.3f, 0.5f}));
    collider->SetBounciness(0.5f);
    auto* body = blob->AddComponent<Rigidbody>();

    // Starts above any height the blob can have, so the first step replaces it.
    float lowest = 10.0f;
    float fastestDown = 0.0f;
    bool bounced = false;
    for (int i = 0; i < 200; ++i) {
        // Velocity is read on both sides of one step, because a bounce turns it round within a
        // step and the end state would not show it.
        const float before = body->velocity().y;
        Steps(1);
        // The blob's half height is 0.3, so this is the height of its underside while it lies
        // flat.
        lowest = std::min(lowest, blob->transform().position().y - 0.3f);
        fastestDown = std::min(fastestDown, body->velocity().y);
        // Needs fast downward motion before the step and clear upward motion after it, so the
        // small jitter of settling does not count as a bounce.
        if (before < -3.0f && body->velocity().y > 1.0f) bounced = true;
    }
    EXPECT_LT(fastestDown, -5.0f) << "it fell";
    EXPECT_TRUE(bounced) << "it came off the floor moving up";
    EXPECT_GT(lowest, -0.02f) << "it never sank into the floor";
    EXPECT_NEAR(blob->transform().position().y, 0.3f, 0.02f) << "it lies on the floor";
    EXPECT_LT(glm::length(body->velocity()), 0.05f) << "and stays there";
}

TEST_F(RigidBodyTest, FreezeFlagsHoldAgainstVelocityForcesAndContacts) {
    struct Case {
        const char* name;
        int flags;
    };
    using C = RigidbodyConstraints;
    const Case cases[] = {
        {"nothing frozen", C::None},         {"position x", C::FreezePositionX},
        {"position y", C::FreezePositionY},  {"position z", C::FreezePositionZ},
        {"rotation x", C::FreezeRotationX},  {"rotation y", C::FreezeRotationY},
        {"rotation z", C::FreezeRotationZ},  {"a rigid letter: position z, rotation x and y", 56},
        {"all position", C::FreezePosition}, {"all rotation", C::FreezeRotation},
    };
    // Each body starts moving and spinning on every axis, is pushed and twisted every step and
    // lands on a tilted ramp of its own, far from the others.
    std::vector<Rigidbody*> bodies;
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        // Ramps are 6 wide and 40 apart, so no body can reach another's ramp in the time
        // simulated.
        const glm::vec3 origin(40.0f * static_cast<float>(i), 0, 0);
        BoxCollider* ramp = StaticBox("ramp", origin + glm::vec3(0, -1.5f, 0), {6, 0.5f, 6});
        // Tilted about both x and z, so the contact pushes sideways along x and z as well as up.
        ramp->transform().SetEulerAngles({20, 0, 15});
        GameObject* go = Make(cases[i].name, origin);
        // Three different side lengths give a different inertia about each axis, a harder case for
        // the rotation flags than a cube would be.
        go->AddComponent<BoxCollider>()->SetSize({1.0f, 0.5f, 2.0f});
        auto* rb = go->AddComponent<Rigidbody>();
        rb->SetConstraints(cases[i].flags);
        rb->SetVelocity({1.0f, -2.0f, 1.5f});
        rb->SetAngularVelocity({2.0f, -3.0f, 1.5f});
        bodies.push_back(rb);
    }
    std::vector<glm::vec3> start;
    // Taken before the first step, since everything below is measured as movement from here.
    for (Rigidbody* rb : bodies) start.push_back(rb->transform().position());

    for (int step = 0; step < 60; ++step) {
        // A force lasts for one step, so it has to be added again before each.
        for (Rigidbody* rb : bodies) {
            rb->AddForce({3, -1, 2});
            rb->AddTorque({1, 2, -1});
        }
        Steps(1);
        for (std::size_t i = 0; i < bodies.size(); ++i) {
            const int flags = cases[i].flags;
            const glm::vec3 w = bodies[i]->angularVelocity();
            for (int axis = 0; axis < 3; ++axis) {
                // Shifting the x flag by 0, 1 or 2 gives the flag for x, y or z, which relies on
                // the three being neighbouring bits in that order.
                if (flags & (C::FreezeRotationX << axis)) {
                    // Exactly zero, after every step: a solver that let some spin in and took it
                    // out later would fail here.
                    ASSERT_EQ(w[axis], 0.0f) << cases[i].name << " step " << step;
                }
            }
        }
    }
    for (std::size_t i = 0; i < bodies.size(); ++i) {
        SCOPED_TRACE(cases[i].name);
        const int flags = cases[i].flags;
        const Transform& t = bodies[i]->transform();
        for (int axis = 0; axis < 3; ++axis) {
            const float moved = std::abs(t.position()[axis] - start[i][axis]);
            if (flags & (C::FreezePositionX << axis)) {
                EXPECT_LT(moved, 1e-5f) << "axis " << axis;
                EXPECT_EQ(bodies[i]->velocity()[axis], 0.0f) << "axis " << axis;
            } else {
                // The other half of the rule: a flag must not hold an axis it does not name.
                EXPECT_GT(moved, 0.05f) << "axis " << axis << " is free and was pushed";
            }
        }
        const int rotationFlags = flags & C::FreezeRotation;
        if (rotationFlags == C::FreezeRotation) {
            // A quaternion and its negative are the same rotation, hence the absolute value. The
            // bodies start unrotated, so 1 means no turn at all.
            EXPECT_NEAR(std::abs(glm::dot(t.rotation(), glm::quat(1, 0, 0, 0))), 1.0f, 1e-5f) << "never turned";
        } else if (std::popcount(static_cast<unsigned>(rotationFlags)) == 2) {
            // Only one axis is free, so the body turns about that world axis and nothing else.
            const int free = rotationFlags == (C::FreezeRotationX | C::FreezeRotationY)   ? 2
                             : rotationFlags == (C::FreezeRotationX | C::FreezeRotationZ) ? 1
                                                                                          : 0;
            // A turn about an axis leaves that axis where it was. With rotation x and y frozen, z
            // is free, and the body's z axis must still point along world z however far it has
            // spun.
            glm::vec3 axis(0.0f);
            axis[free] = 1.0f;
            EXPECT_GT(glm::dot(t.rotation() * axis, axis), 0.9999f);
        }
    }
}

TEST_F(RigidBodyTest, ForceModesChangeVelocityAsTheirUnitsSay) {
    struct Case {
        ForceMode mode;
        float expectedSpeed;  // after one 0.02 s step, pushing 4 along x on 2 kg
    };
    const Case cases[] = {
        {ForceMode::Force, 4.0f * 0.02f / 2.0f},
        {ForceMode::Acceleration, 4.0f * 0.02f},
        {ForceMode::Impulse, 4.0f / 2.0f},
        {ForceMode::VelocityChange, 4.0f},
    };
    std::vector<Rigidbody*> bodies;
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        // Set 10 apart along z and pushed along x, the balls never meet.
        Rigidbody* rb = Ball("ball", {0, 0, 10.0f * static_cast<float>(i)}, 0.5f);
        rb->SetMass(2.0f);
        rb->SetUseGravity(false);
        rb->SetAngularDrag(0.0f);
        bodies.push_back(rb);
    }
    Steps(1);
    // Added between two single steps, so the speeds read next hold exactly one step of pushing. In
    // table order they are 0.04, 0.08, 2 and 4.
    for (std::size_t i = 0; i < bodies.size(); ++i) bodies[i]->AddForce({4, 0, 0}, cases[i].mode);
    Steps(1);
    for (std::size_t i = 0; i < bodies.size(); ++i) {
        SCOPED_TRACE(static_cast<int>(cases[i].mode));
        EXPECT_NEAR(bodies[i]->velocity().x, cases[i].expectedSpeed, 1e-4f);
    }
    // Had the push stayed on, three more steps would take the Force row from 0.04 to 0.16.
    // Unchanged speeds also show that nothing slows the balls.
    Steps(3);
    for (std::size_t i = 0; i < bodies.size(); ++i)
        EXPECT_NEAR(bodies[i]->velocity().x, cases[i].expectedSpeed, 1e-4f) << "a force acts for one step only";
}

TEST_F(RigidBodyTest, KinematicBodyGoesWhereItsTransformSaysAndPushesWithoutBeingPushed) {
    StaticBox("floor", {0, -0.5f, 0}, {20, 1, 20});
    Rigidbody* ball = Ball("ball", {0, 0.5f, 0}, 0.5f);
    GameObject* paddle = Make("paddle", {-2, 0.5f, 0});
    paddle->AddComponent<BoxCollider>()->SetSize({0.5f, 1, 2});
    auto* kinematic = paddle->AddComponent<Rigidbody>();
    kinematic->SetIsKinematic(true);
    Steps(10);
    const float speed = 2.0f;
    for (int i = 0; i < 75; ++i) {
        // Moves 0.04 per step of 0.02 s, which is where the 2 m/s expected of its velocity comes
        // from. The gap to the ball is 1.25, so the paddle meets it after some 31 of the 75 steps
        // and pushes it for the rest.
        paddle->transform().Translate({speed * 0.02f, 0, 0});
        Steps(1);
    }
    EXPECT_NEAR(paddle->transform().position().x, -2.0f + speed * 1.5f, 1e-4f) << "not pushed back, nor fallen";
    EXPECT_NEAR(paddle->transform().position().y, 0.5f, 1e-6f);
    EXPECT_NEAR(kinematic->velocity().x, speed, 0.01f) << "its velocity comes from how it was moved";
    EXPECT_GT(ball->velocity().x, 0.8f * speed) << "the ball was pushed along";
    // Touching centres are 0.25 + 0.5 = 0.75 apart. The 0.7 allows a little overlap but not a
    // paddle that passes into the ball.
    EXPECT_GT(ball->transform().position().x, paddle->transform().position().x + 0.7f);
}

TEST_F(RigidBodyTest, ABodyAsleepOnAFloorFallsWhenTheFloorIsMovedOrRemoved) {
    BoxCollider* lowered = StaticBox("lowered", {0, -0.5f, 0}, {2, 1, 2});
    BoxCollider* removed = StaticBox("removed", {5, -0.5f, 0}, {2, 1, 2});
    Rigidbody* onLowered = Ball("on lowered", {0, 0.5f, 0}, 0.5f);
    Rigidbody* onRemoved = Ball("on removed", {5, 0.5f, 0}, 0.5f);
    Steps(200);  // long enough to fall asleep
    // Neither change touches the balls themselves, so the loss of support is what has to wake
    // them.
    lowered->transform().Translate({0, -1, 0});
    removed->SetEnabled(false);
    Steps(30);
    // The lowered top is now at y = -1, where the ball would rest with its centre at -0.5. Zero
    // lies midway between that and the 0.5 it slept at.
    EXPECT_LT(onLowered->transform().position().y, 0.0f);
    EXPECT_LT(onRemoved->transform().position().y, 0.0f);
}

TEST_F(RigidBodyTest, ContinuousDetectionStopsSmallFastBodiesAtAThinWall) {
    // The wall's near face is at z = 0.99. At 200 m/s a body covers 4 in a step of 0.02 s, so
    // without a sweep it goes from z = 0 to beyond the wall and never overlaps it.
    StaticBox("wall", {0, 0, 1}, {4, 4, 0.02f});
    struct Case {
        const char* name;
        CollisionDetectionMode mode;
        int shape;  // 0 sphere of 5 cm, 1 box of 10 cm, 2 convex hull 10 cm across
        bool stopped;
    };
    const Case cases[] = {
        {"sphere, continuous", CollisionDetectionMode::Continuous, 0, true},
        {"box, continuous dynamic", CollisionDetectionMode::ContinuousDynamic, 1, true},
        {"hull, continuous", CollisionDetectionMode::Continuous, 2, true},
        // The same throw without it goes through: the wall is thin enough for the test to mean something.
        {"sphere, discrete", CollisionDetectionMode::Discrete, 0, false},
    };
    std::vector<Rigidbody*> bodies;
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        // Starting at x = -1.5, -0.5, 0.5 and 1.5, all four are in front of the wall, which spans
        // -2 to 2.
        GameObject* go = Make(cases[i].name, {-1.5f + static_cast<float>(i), 0, 0});
        if (cases[i].shape == 0) go->AddComponent<SphereCollider>()->SetRadius(0.05f);
        if (cases[i].shape == 1) go->AddComponent<BoxCollider>()->SetSize(glm::vec3(0.1f));
        if (cases[i].shape == 2) {
            auto* mesh = go->AddComponent<MeshCollider>();
            mesh->SetConvex(true);
            mesh->SetSharedMesh(EllipsoidMesh(glm::vec3(0.05f)));
        }
        auto* rb = go->AddComponent<Rigidbody>();
        rb->SetMass(0.1f);
        rb->SetUseGravity(false);
        rb->SetCollisionDetectionMode(cases[i].mode);
        rb->SetVelocity({0, 0, 200});
        bodies.push_back(rb);
    }
    // Keeps the largest z each body reached at the end of any step, so one that got through and
    // came back would still be caught.
    std::vector<float> farthest(bodies.size(), -10.0f);
    for (int step = 0; step < 20; ++step) {
        Steps(1);
        for (std::size_t i = 0; i < bodies.size(); ++i)
            farthest[i] = std::max(farthest[i], bodies[i]->transform().position().z);
    }
    for (std::size_t i = 0; i < bodies.size(); ++i) {
        SCOPED_TRACE(cases[i].name);
        if (cases[i].stopped) {
            EXPECT_LT(farthest[i], 0.99f) << "the centre never reached the wall";
            // Coming off the wall backwards is fine. Only forward speed would mean it was not
            // stopped.
            EXPECT_LE(bodies[i]->velocity().z, 0.5f);
        } else {
            EXPECT_GT(bodies[i]->transform().position().z, 10.0f);
        }
    }
}

// A rebuild puts a new Bullet body in place of the old one while the world may still hold
// contacts made for the old one. A hopping convex body under continuous detection, its scale
// pumped every step as a pop-in effect does, hits the floor and the body beside it many times.
TEST_F(RigidBodyTest, ScalingAFastContinuousBodyEveryStepLeavesNothingOfTheOldBodyBehind) {
    StaticBox("floor", {0, -0.5f, 0}, {20, 1, 20})->SetBounciness(0.8f);
    Rigidbody* neighbour = Ball("neighbour", {0.3f, 0.2f, 0}, 0.2f);
    std::vector<Rigidbody*> hoppers;
    for (int i = 0; i < 3; ++i) {
        // The hoppers start close together, in x and in height, so they also run into each other
        // and the neighbour.
        GameObject* go = Make("hopper", {0.1f * static_cast<float>(i), 0.6f + 0.3f * static_cast<float>(i), 0});
        auto* collider = go->AddComponent<MeshCollider>();
        collider->SetConvex(true);
        collider->SetSharedMesh(EllipsoidMesh({0.15f, 0.1f, 0.15f}));
        collider->SetBounciness(0.8f);
        auto* rb = go->AddComponent<Rigidbody>();
        rb->SetCollisionDetectionMode(CollisionDetectionMode::ContinuousDynamic);
        // At 12 m/s a hopper moves 0.24 per step, more than its whole height, which varies between
        // 0.12 and 0.23 with the scale.
        rb->SetVelocity({0, -12, 0});
        hoppers.push_back(rb);
    }
    for (int step = 0; step < 120; ++step) {
        for (std::size_t i = 0; i < hoppers.size(); ++i) {
            Transform& t = hoppers[i]->transform();
            // Runs from 0.6 up to 1.15 in steps of 0.05 and then drops straight back, so no two
            // steps in a row have the same scale. Adding i puts the hoppers at different points of
            // the cycle.
            t.SetLocalScale(glm::vec3(0.6f + 0.05f * static_cast<float>((step + static_cast<int>(i)) % 12)));
            // Thrown back down now and then, so it meets the floor fast enough to be swept.
            if (step % 15 == static_cast<int>(i)) hoppers[i]->SetVelocity({0.5f, -12, 0});
        }
        Steps(1);
    }
    for (Rigidbody* rb : hoppers) {
        const glm::vec3 p = rb->transform().position();
        EXPECT_GT(p.y, -0.05f) << "a hopper fell through the floor";
        // An upper bound as well, since a bad contact can fling a body away instead of letting it
        // sink.
        EXPECT_LT(p.y, 10.0f);
    }
    // Resting, its centre is at its radius of 0.2. Anything under 0.1 would mean it had been
    // driven into the floor.
    EXPECT_GT(neighbour->transform().position().y, 0.1f);
}

}  // namespace
}  // namespace jw::physics::test
