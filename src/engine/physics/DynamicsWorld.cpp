/*
 * Both removal overrides release the predicted contacts that name the object, then let Bullet take
 * it out of the world.
 */
#include "engine/physics/DynamicsWorld.h"

namespace jw::physics {

void DynamicsWorld::removeRigidBody(btRigidBody* body) {
    ReleasePredictedContacts(body);
    btDiscreteDynamicsWorld::removeRigidBody(body);
}

void DynamicsWorld::removeCollisionObject(btCollisionObject* object) {
    ReleasePredictedContacts(object);
    btDiscreteDynamicsWorld::removeCollisionObject(object);
}

void DynamicsWorld::ReleasePredictedContacts(const btCollisionObject* object) {
    // Backwards: removal moves the last entry into the freed slot.
    for (int i = m_predictiveManifolds.size() - 1; i >= 0; --i) {
        btPersistentManifold* manifold = m_predictiveManifolds[i];
        if (manifold->getBody0() != object && manifold->getBody1() != object) continue;
        // Released while the list still holds the pointer; dropping the slot alone would leave the
        // manifold with the dispatcher.
        m_dispatcher1->releaseManifold(manifold);
        m_predictiveManifolds.removeAtIndex(i);
    }
}

}  // namespace jw::physics
