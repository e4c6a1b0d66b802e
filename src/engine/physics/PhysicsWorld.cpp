/*
 * Keeps one ObjectBody per physical object of a scene and runs them through a Bullet world.
 * Component changes arrive through Touch, which marks a body dirty or creates it; the rebuild
 * waits for SyncBodies, before the next step or query. Step queues collisions and triggers as weak
 * references, and DeliverEvents sends them to the components later. Bodies whose objects changed
 * scene are passed between worlds by HandOverStrays.
 */
#include "engine/physics/PhysicsWorld.h"

#include <algorithm>

#include <spdlog/spdlog.h>

#include "engine/core/Engine.h"
#include "engine/core/ErrorBoundary.h"
#include "engine/physics/Collider.h"
#include "engine/physics/ObjectBody.h"
#include "engine/physics/PhysicsService.h"
#include "engine/physics/Rigidbody.h"

namespace jw::physics {
namespace {

PhysicsService* Service() { return Engine::Exists() ? &Engine::Get().Service<PhysicsService>() : nullptr; }

// The cast is unchecked: it relies on the owner of each tag in this world being the ObjectBody
// that holds it.
const ObjectBody* OwnerOf(const BodyTag* tag) { return static_cast<const ObjectBody*>(tag->owner); }

// The live components of `target`, as they are now: a handler may add or remove components, and
// one that destroys the object ends the delivery to it.
template <class Call> void SendToObject(GameObject* target, Call&& call) {
    if (!target || target->IsDestroying()) return;
    // Weak references are copied first because a handler that adds or removes components would
    // upset a loop over the live list. Components added during the delivery are not called;
    // removed, destroyed or disabled ones are skipped when their turn comes.
    std::vector<Ref<Component>> receivers;
    receivers.reserve(target->components().size());
    for (const auto& c : target->components()) receivers.emplace_back(c.get());
    for (const Ref<Component>& ref : receivers) {
        Component* c = ref.Get();
        if (target->IsDestroying()) return;
        if (!c || c->IsDestroying() || !c->isActiveAndEnabled()) continue;
        Guarded(c, [&] { call(*c); });
    }
}

}  // namespace

PhysicsWorld::PhysicsWorld(Scene& scene) : _scene(scene) {
    if (PhysicsService* service = Service()) {
        _bullet.SetGravity(service->gravity());
        // Being on the service's list is what lets gravity changes, Touch and ReconcileScenes
        // reach this world.
        service->Register(*this);
    }
}

PhysicsWorld::~PhysicsWorld() {
    PhysicsService* service = Engine::Exists() ? Engine::Get().FindService<PhysicsService>() : nullptr;
    // Leaving the list first matters: the Touch calls below would otherwise search this dying
    // world too. Without a service the bodies are still detached, but strays get no new one.
    if (service) service->Unregister(*this);
    // The scene's own objects are gone by now; an object that moved to another scene without a
    // step in between still has its body here, and gets one in its new scene's world.
    std::vector<GameObject*> strays;
    for (auto& body : _bodies) {
        body->Detach(_bullet);
        GameObject* go = body->object();
        if (go && &go->scene() != &_scene && !go->IsDestroying()) strays.push_back(go);
    }
    _bodies.clear();
    _index.clear();
    if (service) {
        for (GameObject* go : strays) Touch(*go, true);
    }
}

ObjectBody* PhysicsWorld::Find(ObjectId id) const {
    // The key holds the slot in its high 32 bits and the generation in the low ones: slot 3,
    // generation 2 gives 0x300000002. An id with the same slot but another generation therefore
    // finds nothing.
    auto it = _index.find(ObjectBody::KeyOf(id));
    return it == _index.end() ? nullptr : it->second;
}

void PhysicsWorld::Touch(GameObject& go, bool create) {
    PhysicsService* service = Service();
    if (!service) return;
    // Searches the worlds of all scenes, not just the object's own, because a moved object keeps
    // its body in the old world until the next hand-over. Creating one straight away would give it
    // two.
    for (PhysicsWorld* world : service->worlds()) {
        if (ObjectBody* body = world->Find(go.Id())) {
            // A destroyed object leaves at once, even from a world nobody steps for a while;
            // anything else is rebuilt lazily, once, however many of its settings change.
            if (go.IsDestroying()) world->Drop(*body);
            else body->MarkDirty();
            return;
        }
    }
    if (!create || go.scene().isDormant() || go.IsDestroying()) return;
    go.scene().GetOrCreateExtension<PhysicsWorld>().Adopt(std::make_unique<ObjectBody>(go));
}

void PhysicsWorld::Drop(ObjectBody& body) {
    body.Detach(_bullet);
    // The key is read from the body, so the index entry has to go before the erase below frees it.
    _index.erase(body.key());
    std::erase_if(_bodies, [&](const std::unique_ptr<ObjectBody>& b) { return b.get() == &body; });
}

void PhysicsWorld::Adopt(std::unique_ptr<ObjectBody> body) {
    // Forces a rebuild at the next sync, as a body handed over was detached from its former Bullet
    // world and is not yet in this one.
    body->MarkDirty();
    _index[body->key()] = body.get();
    _bodies.push_back(std::move(body));
}

void PhysicsWorld::HandOverStrays() {
    std::vector<std::unique_ptr<ObjectBody>> leaving;
    for (auto& body : _bodies) {
        GameObject* go = body->object();
        if (go && &go->scene() != &_scene) {
            body->Detach(_bullet);
            leaving.push_back(std::move(body));
        }
    }
    if (leaving.empty()) return;
    // The moves above left null slots in `_bodies`. They are removed before adoption starts, and
    // the remaining bodies keep their order.
    std::erase(_bodies, nullptr);
    for (auto& body : leaving) {
        _index.erase(body->key());
        Scene& to = body->object()->scene();
        // A dormant scene holds templates, which take no part in physics.
        if (!to.isDormant()) to.GetOrCreateExtension<PhysicsWorld>().Adopt(std::move(body));
    }
}

void PhysicsWorld::SyncBodies() {
    bool dropped = false;
    for (auto& body : _bodies) {
        if (body->Sync(_bullet)) continue;
        _index.erase(body->key());
        // Only empties the slot, because erasing here would invalidate the running loop. Sync has
        // already taken the body out of Bullet when it returns false.
        body.reset();
        dropped = true;
    }
    if (dropped) std::erase(_bodies, nullptr);
}

void PhysicsWorld::Step(float dt) {
    if (_stepping) {
        spdlog::error("physics of scene '{}' was asked to step while stepping; ignored", _scene.name());
        return;
    }
    // While set, a nested Step is refused and Raycast neither hands over nor syncs, so `_bodies`
    // is not changed under the loops below.
    _stepping = true;
    // Hand-over precedes the sync so that bodies arriving from other scenes are built in time for
    // this step.
    if (PhysicsService* service = Service()) service->ReconcileScenes();
    SyncBodies();
    for (auto& body : _bodies) body->BeforeStep(dt);
    _bullet.Step(dt, [&] {
        for (auto& body : _bodies) body->AfterStep(_bullet);
    });
    // Events add to the queues rather than replace them, so several steps before one DeliverEvents
    // lose none.
    GatherEvents();
    _stepping = false;
}

void PhysicsWorld::GatherEvents() {
    for (const ContactBegun& c : _bullet.contactsBegun()) {
        const ObjectBody* a = OwnerOf(c.a);
        const ObjectBody* b = OwnerOf(c.b);
        PendingCollision p;
        p.a = a->object();
        p.b = b->object();
        p.colliderA = a->ColliderOf(*c.a, c.childA);
        p.colliderB = b->ColliderOf(*c.b, c.childB);
        p.rigidbodyA = a->rigidbody();
        p.rigidbodyB = b->rigidbody();
        p.point = c.point;
        p.normal = c.normal;
        // Uses the velocities saved before the step, since the contact has changed the current
        // ones. If a fell at (0, -5, 0) onto a resting b, this is (0, -5, 0).
        p.relative = a->velocityBeforeStep() - b->velocityBeforeStep();
        _collisions.push_back(p);
    }
    for (const TriggerEntered& t : _bullet.triggersEntered()) {
        PendingTrigger p;
        // A trigger collider has a collision object of its own, so there is no compound child to
        // name and -1 is passed.
        p.trigger = OwnerOf(t.trigger)->ColliderOf(*t.trigger, -1);
        p.other = OwnerOf(t.other)->ColliderOf(*t.other, t.otherChild);
        if (p.trigger && p.other) _triggers.push_back(p);
    }
}

void PhysicsWorld::DeliverEvents() {
    // Taken out first: a handler may step a hand-stepped world, or unload this very scene.
    const std::vector<PendingCollision> collisions = std::move(_collisions);
    const std::vector<PendingTrigger> triggers = std::move(_triggers);
    _collisions.clear();
    _triggers.clear();
    PhysicsService* service = Service();
    // Compares this world's address with the service's list. Once it is gone, the loops must
    // return without touching a member; the queues they walk are locals.
    const auto stillHere = [&] { return !service || service->Has(this); };

    for (const PendingCollision& p : collisions) {
        Collision toA{p.b, p.colliderB, p.rigidbodyB, p.point, p.normal, p.relative};
        SendToObject(p.a.Get(), [&](Component& c) { c.OnCollisionEnter(toA); });
        // The same contact seen from b: normal and relative velocity change sign, so (0, -5, 0)
        // for a becomes (0, 5, 0) for b.
        Collision toB{p.a, p.colliderA, p.rigidbodyA, p.point, -p.normal, -p.relative};
        SendToObject(p.b.Get(), [&](Component& c) { c.OnCollisionEnter(toB); });
        if (!stillHere()) return;
    }
    for (const PendingTrigger& p : triggers) {
        Collider* trigger = p.trigger.Get();
        Collider* other = p.other.Get();
        if (!trigger || !other) continue;
        SendToObject(&trigger->gameObject(), [&](Component& c) {
            // Looked up again for each receiver, since a handler just before may have destroyed
            // the other collider.
            if (Collider* o = p.other.Get()) c.OnTriggerEnter(*o);
        });
        SendToObject(&other->gameObject(), [&](Component& c) {
            if (Collider* t = p.trigger.Get()) c.OnTriggerEnter(*t);
        });
        if (!stillHere()) return;
    }
}

void PhysicsWorld::Simulate(float dt) {
    Step(dt);
    DeliverEvents();
}

bool PhysicsWorld::Raycast(const glm::vec3& origin, const glm::vec3& direction, RaycastHit& hit, float maxDistance,
                           int layerMask, QueryTriggerInteraction triggers) {
    PhysicsService* service = Service();
    if (service && !_stepping) service->ReconcileScenes();
    // A sync can drop bodies, which must not happen inside a step; a ray cast then sees Bullet as
    // it stands. Otherwise pending component changes are applied first.
    if (!_stepping) SyncBodies();
    RayFilter filter;
    filter.layerMask = layerMask;
    // Collide includes triggers whatever the global setting, and UseGlobal follows it, counting as
    // true without a service. Any other value leaves them out.
    filter.hitTriggers =
        triggers == QueryTriggerInteraction::Collide ||
        (triggers == QueryTriggerInteraction::UseGlobal && (!service || service->queriesHitTriggers()));
    const auto found = _bullet.Raycast(origin, direction, maxDistance, filter);
    if (!found) return false;
    const ObjectBody* owner = OwnerOf(found->tag);
    // Cleared only once something was found, so a miss leaves the caller's `hit` untouched.
    hit = RaycastHit{};
    hit.point = found->point;
    hit.normal = found->normal;
    hit.distance = found->distance;
    hit.collider = owner->ColliderOf(*found->tag, found->child);
    hit.rigidbody = owner->rigidbody();
    return true;
}

}  // namespace jw::physics
