/*
 * Drops or throws bodies at each other and checks which enter events each object hears, and how
 * often. ContactRecorder components, attached before the first step, append what they are told to
 * their own lists, and the assertions read those lists once stepping is over. List sizes matter as
 * much as contents: a lasting contact that was reported again on a later step would show up as an
 * extra entry.
 */
#include <stdexcept>

#include "PhysicsFixture.h"
#include "engine/core/ErrorBoundary.h"
#include "engine/core/ObjectApi.h"
#include "engine/physics/PhysicsWorld.h"

namespace jw::physics::test {
namespace {

using EventTest = PhysicsTest;

// Throws out of the collision callback itself, in the middle of delivery. It has to be added to an
// object before the recorder there, so that the recorder's turn comes after the failure.
class ThrowingHandler : public Component {
    JW_COMPONENT(ThrowingHandler)

public:
    void OnCollisionEnter(const Collision&) override { throw std::runtime_error("handler failed"); }
};

TEST_F(EventTest, TriggerReportsStaticCollidersAndBodiesPassingThroughOnce) {
    // A trigger sphere left in place with nothing moving, the way a merge leaves one by a crate.
    GameObject* sphere = Make("trigger", {0, 0, 0});
    // A radius of 3 takes in the crate, whose near face is at x = 1.5, and leaves out the far box,
    // which begins at x = 9.5.
    auto* sphereCollider = sphere->AddComponent<SphereCollider>();
    sphereCollider->SetRadius(3.0f);
    sphereCollider->SetIsTrigger(true);
    auto* atSphere = sphere->AddComponent<ContactRecorder>();
    BoxCollider* crate = StaticBox("crate", {2, 0, 0}, glm::vec3(1));
    auto* atCrate = crate->gameObject().AddComponent<ContactRecorder>();
    BoxCollider* far = StaticBox("far", {10, 0, 0}, glm::vec3(1));
    auto* atFar = far->gameObject().AddComponent<ContactRecorder>();
    // The ball's underside starts at y = 5.75, well outside the radius of 3, so its entry comes
    // steps after the crate's and the order of the two records is fixed. Falling along x = 0 it
    // also clears the crate by 1.25.
    Rigidbody* ball = Ball("ball", {0, 6, 0}, 0.25f);
    auto* atBall = ball->gameObject().AddComponent<ContactRecorder>();

    Steps(60);

    // The size checks are ASSERTs because the lines after them index the list.
    ASSERT_EQ(atSphere->triggers.size(), 2u);
    EXPECT_EQ(atSphere->triggers[0].Get(), crate) << "the static crate, at the first step";
    EXPECT_EQ(atSphere->triggers[1].Get(), ball->gameObject().GetComponent<SphereCollider>());
    ASSERT_EQ(atCrate->triggers.size(), 1u);
    EXPECT_EQ(atCrate->triggers[0].Get(), sphereCollider);
    ASSERT_EQ(atBall->triggers.size(), 1u);
    EXPECT_EQ(atBall->triggers[0].Get(), sphereCollider);
    EXPECT_TRUE(atFar->triggers.empty());
    EXPECT_LT(ball->transform().position().y, -0.5f) << "a trigger does not hold anything up";
    EXPECT_TRUE(atSphere->collisions.empty() && atBall->collisions.empty());
}

TEST_F(EventTest, CollisionEnterReachesBothObjectsOnce) {
    BoxCollider* floor = StaticBox("floor", {0, -0.5f, 0}, {10, 1, 10});
    auto* atFloor = floor->gameObject().AddComponent<ContactRecorder>();
    // The floor's top is at y = 0 and the box's underside at 0.75. A drop of 0.75 under a gravity
    // near 9.8 ends at about 3.8 m/s, which leaves room above the 3 asked for below.
    GameObject* box = Make("box", {0, 1, 0});
    auto* boxCollider = box->AddComponent<BoxCollider>();
    boxCollider->SetSize(glm::vec3(0.5f));
    auto* body = box->AddComponent<Rigidbody>();
    auto* atBox = box->AddComponent<ContactRecorder>();

    Steps(100);  // lands, settles, rests

    ASSERT_EQ(atBox->collisions.size(), 1u);
    const Collision& seenByBox = atBox->collisions[0];
    EXPECT_EQ(seenByBox.gameObject.Get(), &floor->gameObject());
    EXPECT_EQ(seenByBox.collider.Get(), floor);
    EXPECT_FALSE(seenByBox.rigidbody);
    EXPECT_GT(seenByBox.normal.y, 0.99f) << "from the floor towards the box";
    EXPECT_LT(seenByBox.relativeVelocity.y, -3.0f) << "the box was coming down onto the floor";
    EXPECT_NEAR(seenByBox.point.y, 0.0f, 0.08f) << "where they met, give or take one step of the fall";

    // The floor gets the same contact from its own side, so normal and relative velocity change
    // sign.
    ASSERT_EQ(atFloor->collisions.size(), 1u);
    const Collision& seenByFloor = atFloor->collisions[0];
    EXPECT_EQ(seenByFloor.gameObject.Get(), box);
    EXPECT_EQ(seenByFloor.collider.Get(), boxCollider);
    EXPECT_EQ(seenByFloor.rigidbody.Get(), body);
    EXPECT_LT(seenByFloor.normal.y, -0.99f);
    EXPECT_GT(seenByFloor.relativeVelocity.y, 3.0f);
}

TEST_F(EventTest, ABodyOfSeveralCollidersReportsTheOneThatTouched) {
    BoxCollider* floor = StaticBox("floor", {0, -0.5f, 0}, {10, 1, 10});
    auto* atFloor = floor->gameObject().AddComponent<ContactRecorder>();
    GameObject* go = Make("box on a ball", {0, 2, 0});
    go->AddComponent<BoxCollider>()->SetSize(glm::vec3(0.5f));
    auto* foot = go->AddComponent<SphereCollider>();
    foot->SetRadius(0.3f);
    // The ball reaches down to -0.8 - 0.3 = -1.1 from the object's origin and the box only to
    // -0.25, so the ball alone meets the floor and the origin comes to rest at 1.1.
    foot->SetCenter({0, -0.8f, 0});
    // Without this the object could topple and bring the box down as well.
    go->AddComponent<Rigidbody>()->SetConstraints(RigidbodyConstraints::FreezeRotation);

    Steps(80);

    ASSERT_EQ(atFloor->collisions.size(), 1u);
    EXPECT_EQ(atFloor->collisions[0].collider.Get(), foot);
    EXPECT_NEAR(go->transform().position().y, 1.1f, 0.02f) << "it stands on its ball";
}

TEST_F(EventTest, HandlersThatDestroyTheOtherObjectOrThrowLeaveTheRestSafe) {
    // Two balls meet head on; whichever hears of it first destroys the other, after a handler on
    // the same object has thrown. (Counted out here: one of the recorders is freed by the end.)
    int heard = 0;
    auto setUp = [&](const char* name, float x, float vx) {
        Rigidbody* rb = Ball(name, {x, 0, 0}, 0.5f);
        rb->SetUseGravity(false);
        rb->SetVelocity({vx, 0, 0});
        rb->gameObject().AddComponent<ThrowingHandler>();
        rb->gameObject().AddComponent<ContactRecorder>()->onCollision = [&heard](const Collision& c) {
            ++heard;
            Destroy(c.gameObject.Get());
        };
        // A Ref rather than a pointer, because one of the objects is gone by the time the test
        // looks, and the Ref then converts to false.
        return Ref<GameObject>(&rb->gameObject());
    };
    // The surfaces start 3 apart and close at 10 m/s, so they meet after about 0.3 s, or 15 steps
    // of 0.02 s, well within the 40 run.
    Ref<GameObject> leftObject = setUp("left", -2, 5);
    Ref<GameObject> rightObject = setUp("right", 2, -5);
    // Only the difference is checked, so errors counted earlier do not matter.
    const std::size_t errorsBefore = CaughtErrorCount();

    Steps(40);

    EXPECT_EQ(heard, 1) << "the destroyed one heard nothing";
    EXPECT_EQ(CaughtErrorCount() - errorsBefore, 1u) << "the throw was caught, the recorder after it still ran";
    EXPECT_NE(static_cast<bool>(leftObject), static_cast<bool>(rightObject)) << "exactly one is left";
    EXPECT_EQ(scene.GetOrCreateExtension<PhysicsWorld>().bodyCount(), 1u);
}

}  // namespace
}  // namespace jw::physics::test
