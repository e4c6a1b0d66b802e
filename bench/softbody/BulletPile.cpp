/*
 * Builds a Bullet world with five fixed walls, steps it at 60 Hz and creates each soft body when
 * its spawn time comes. Only the world step is on the clock, so building bodies is not counted.
 * The nodes' final state gives the containment and speed figures, after which all bodies leave the
 * world before the locals are destroyed.
 */
#include "BulletPile.h"

#include <chrono>
#include <cmath>
#include <memory>

#include <BulletSoftBody/btDefaultSoftBodySolver.h>
#include <BulletSoftBody/btSoftBody.h>
#include <BulletSoftBody/btSoftBodyRigidBodyCollisionConfiguration.h>
#include <BulletSoftBody/btSoftRigidDynamicsWorld.h>
#include <btBulletDynamicsCommon.h>

using jw::softbody::ParticleBlueprint;

namespace {

btVector3 Bt(const glm::vec3& v) { return {v.x, v.y, v.z}; }

}  // namespace

SceneFigures RunBulletPile(const PileScene& scene, const std::vector<const ParticleBlueprint*>& blueprints,
                           float seconds) {
    btSoftBodyRigidBodyCollisionConfiguration config;
    btCollisionDispatcher dispatcher(&config);
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver constraints;
    btDefaultSoftBodySolver softSolver;
    btSoftRigidDynamicsWorld world(&dispatcher, &broadphase, &constraints, &config, &softSolver);
    world.setGravity(Bt(scene.gravity));
    // Soft bodies take their gravity from this info, not from the world's own setting, so both are
    // set from the scene.
    btSoftBodyWorldInfo& info = world.getWorldInfo();
    info.m_gravity = Bt(scene.gravity);
    info.m_broadphase = &broadphase;
    info.m_dispatcher = &dispatcher;
    info.m_sparsesdf.Initialize();

    const float hw = scene.halfWidth, t = scene.wallThickness, h = scene.wallHeight;
    struct Wall {
        glm::vec3 half, at;
    };
    // Half extents and centres: the floor's top lies at y = 0 and the walls' inner faces at
    // halfWidth. With hw = 1.5 and t = 0.5 the right wall is centred at x = 2 and spans 1.5 to
    // 2.5.
    const Wall walls[] = {{{hw + 2 * t, t, hw + 2 * t}, {0, -t, 0}},
                          {{t, h, hw + 2 * t}, {-hw - t, h, 0}},
                          {{t, h, hw + 2 * t}, {hw + t, h, 0}},
                          {{hw + 2 * t, h, t}, {0, h, -hw - t}},
                          {{hw + 2 * t, h, t}, {0, h, hw + t}}};
    std::vector<std::unique_ptr<btCollisionShape>> shapes;
    std::vector<std::unique_ptr<btRigidBody>> bodies;
    for (const Wall& w : walls) {
        shapes.push_back(std::make_unique<btBoxShape>(Bt(w.half)));
        btRigidBody::btRigidBodyConstructionInfo ci(0.0f, nullptr, shapes.back().get());
        ci.m_startWorldTransform.setOrigin(Bt(w.at));
        ci.m_friction = 0.5f;
        bodies.push_back(std::make_unique<btRigidBody>(ci));
        world.addRigidBody(bodies.back().get());
    }

    std::vector<btSoftBody*> soft;
    const float dt = 1.0f / 60.0f;
    const int steps = static_cast<int>(std::lround(seconds / dt));
    const int tail = std::min(60, steps);
    double total = 0, tailTotal = 0;
    std::size_t spawned = 0;
    for (int s = 0; s < steps; ++s) {
        // Relies on spawn times in ascending order; a whole layer shares one time and so enters in
        // the same step.
        while (spawned < scene.positions.size() && scene.spawnTimes[spawned] <= static_cast<float>(s) * dt) {
            const ParticleBlueprint& bp = *blueprints[spawned % blueprints.size()];
            const glm::quat q = scene.rotations[spawned];
            std::vector<btVector3> nodes;
            std::vector<btScalar> masses(bp.restPositions.size(), bp.particleMass);
            for (const glm::vec3& p : bp.restPositions) nodes.push_back(Bt(scene.positions[spawned] + q * p));
            auto* body = new btSoftBody(&info, static_cast<int>(nodes.size()), nodes.data(), masses.data());
            // Links to lattice neighbours along faces and edge diagonals.
            const float spacing = 2.0f * bp.particleRadius, reach = 1.5f * spacing;
            // Each pair is tried once. A particle radius of 0.05 gives a reach of 0.15, which
            // admits neighbours at 0.1 and face diagonals at 0.141 but not cube diagonals at
            // 0.173.
            for (std::size_t i = 0; i < bp.restPositions.size(); ++i)
                for (std::size_t j = i + 1; j < bp.restPositions.size(); ++j)
                    if (glm::length(bp.restPositions[i] - bp.restPositions[j]) <= reach)
                        body->appendLink(static_cast<int>(i), static_cast<int>(j));
            body->m_cfg.kMT = 0.2f;  // pose matching
            // Takes the nodes' present places as the pose to match, so it must follow their
            // placement; kMT has no effect without it.
            body->setPose(false, true);
            body->m_cfg.kDF = 0.5f;
            body->m_cfg.piterations = 2;
            // Both flags work on clusters, so the body also needs the generateClusters call below.
            body->m_cfg.collisions = btSoftBody::fCollision::CL_SS | btSoftBody::fCollision::CL_RS;
            body->generateClusters(16);
            body->getCollisionShape()->setMargin(bp.particleRadius);
            world.addSoftBody(body);
            soft.push_back(body);
            ++spawned;
        }
        const auto t0 = std::chrono::steady_clock::now();
        // At most one substep of exactly dt, so each call is one fixed step.
        world.stepSimulation(dt, 1, dt);
        const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
        total += ms;
        if (s >= steps - tail) tailTotal += ms;
    }

    SceneFigures f;
    f.msSettling = total / steps;
    f.msPerStep = tailTotal / tail;
    double sum = 0;
    for (btSoftBody* body : soft) {
        for (int i = 0; i < body->m_nodes.size(); ++i) {
            const btVector3 p = body->m_nodes[i].m_x, v = body->m_nodes[i].m_v;
            ++f.particles;
            // One NaN or infinity makes the sum non-finite. Such a node is counted but kept out of
            // the speed figures, which it would spoil.
            if (!std::isfinite(p.x() + p.y() + p.z() + v.x() + v.y() + v.z())) {
                ++f.nanCount;
                continue;
            }
            if (scene.Outside({p.x(), p.y(), p.z()})) ++f.outside;
            const double speed = v.length();
            sum += speed;
            f.maxSpeed = std::max(f.maxSpeed, speed);
        }
    }
    f.meanSpeed = f.particles ? sum / static_cast<double>(f.particles) : 0.0;
    for (btSoftBody* body : soft) {
        world.removeSoftBody(body);
        delete body;
    }
    // The walls were declared after the world and are destroyed before it, so it must let go of
    // them first.
    for (auto& b : bodies) world.removeRigidBody(b.get());
    return f;
}
