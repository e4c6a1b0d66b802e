#include <memory>

#include <btBulletDynamicsCommon.h>
#include <gtest/gtest.h>

#include "engine/physics/BulletWorld.h"

namespace jw::physics::test {
namespace {

// Whether any manifold the dispatcher holds still names the object.
bool AnyManifoldNames(BulletWorld& world, const btCollisionObject& object) {
    btDispatcher& dispatcher = *world.dynamics().getDispatcher();
    for (int i = 0; i < dispatcher.getNumManifolds(); ++i) {
        const btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
        if (m->getBody0() == &object || m->getBody1() == &object) return true;
    }
    return false;
}

// A small ball under continuous detection flying at a wall fast enough for Bullet to predict its
// contact with the wall; the body is taken out right after that step, as a rebuild does.
TEST(BulletWorldTest, RemovingAFastContinuousBodyTakesItsPredictedContactsWithIt) {
    for (const bool forgetContacts : {true, false}) {
        SCOPED_TRACE(forgetContacts ? "removed" : "removed to be put back");
        BulletWorld world(glm::vec3(0.0f));
        btBoxShape wallShape(btVector3(2, 2, 0.01f));
        btRigidBody wall(btRigidBody::btRigidBodyConstructionInfo(0, nullptr, &wallShape));
        wall.setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(0, 0, 1)));
        BodyTag wallTag{1, BodyKind::Static};
        world.Add(wall, wallTag);

        btSphereShape ballShape(0.05f);
        btVector3 inertia;
        ballShape.calculateLocalInertia(0.1f, inertia);
        auto ball =
            std::make_unique<btRigidBody>(btRigidBody::btRigidBodyConstructionInfo(0.1f, nullptr, &ballShape, inertia));
        ball->setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(0, 0, 0.3f)));
        BodyTag ballTag{2, BodyKind::Dynamic};
        world.Add(*ball, ballTag);
        EnableContinuousCollision(*ball, 0.05f);
        ball->setLinearVelocity(btVector3(0, 0, 40));  // 0.8 m in a step of 20 ms: through the wall

        world.Step(0.02f);
        ASSERT_TRUE(AnyManifoldNames(world, *ball)) << "no contact was predicted; the case shows nothing";
        world.Remove(*ball, forgetContacts);
        EXPECT_FALSE(AnyManifoldNames(world, *ball));
        ball.reset();
        world.Moved(wall);  // walks the manifolds: must not reach the freed body
        world.Step(0.02f);
        world.Remove(wall);
    }
}

}  // namespace
}  // namespace jw::physics::test
