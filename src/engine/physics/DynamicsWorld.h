#pragma once
// Bullet's discrete dynamics world, made safe to take a fast body out of between steps.
//
// For a body under continuous detection Bullet predicts contacts along its motion and files them
// with the dispatcher, but outside the pair cache: removing the body cleans its pairs and leaves
// those manifolds behind until the next step, still pointing at a body its owner is about to free.
// Whatever walks the manifolds before then (waking what rested on a removed body, a rebuild that
// puts a body back) would read and write freed memory. Here they go with the body.

#include <btBulletDynamicsCommon.h>

namespace jw::physics {

class DynamicsWorld final : public btDiscreteDynamicsWorld {
public:
    using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;

    void removeRigidBody(btRigidBody* body) override;
    void removeCollisionObject(btCollisionObject* object) override;

private:
    void ReleasePredictedContacts(const btCollisionObject* object);
};

}  // namespace jw::physics
