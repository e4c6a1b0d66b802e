/*
 * Casts rays at colliders placed by the fixture and compares collider, distance, point and normal
 * with values worked out from the layout. No test here runs a step, so every ray has to see
 * transforms, layers and scales as they were last set. The shape test goes further and feeds each
 * hit point to SurfaceDistance, which measures it against the collider's Geometry(). That ties
 * together two descriptions of one shape, the one rays hit and the one Geometry() hands out.
 */
#include <algorithm>

#include "PhysicsFixture.h"
#include "engine/core/ObjectApi.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/CollisionShape.h"

namespace jw::physics::test {
namespace {

using QueryTest = PhysicsTest;
using Q = QueryTriggerInteraction;

TEST_F(QueryTest, RaycastHitsTheFirstColliderTheMaskAndTriggerRuleAllow) {
    // Along +z from the origin: a box on the ignore-raycast layer, a trigger, a solid box; one behind.
    BoxCollider* ignored = StaticBox("ignored", {0, 0, 2}, glm::vec3(1));
    // This box is the nearest of all, so any mask that lets its layer through must return it.
    ignored->gameObject().SetLayer(Physics::kIgnoreRaycastLayer);
    BoxCollider* trigger = StaticBox("trigger", {0, 0, 4}, glm::vec3(1));
    trigger->SetIsTrigger(true);
    BoxCollider* solid = StaticBox("solid", {0, 0, 6}, glm::vec3(1));
    // Catches a ray that also looks backwards: its near face is only 2.5 from the origin, closer
    // than the trigger's 3.5.
    StaticBox("behind", {0, 0, -3}, glm::vec3(1));

    const int defaults = Physics::kDefaultRaycastLayers;
    const float inf = Physics::kInfinity;
    struct Case {
        const char* name;
        int mask;
        Q triggers;
        bool globalHitsTriggers;
        float maxDistance;
        // Null means the ray has to miss, and distance is then not looked at.
        Collider* expected;
        float distance;
    };
    const Case cases[] = {
        {"default layers skip layer 2, triggers count by default", defaults, Q::UseGlobal, true, inf, trigger, 3.5f},
        {"ignoring triggers", defaults, Q::Ignore, true, inf, solid, 5.5f},
        {"the global rule says no triggers", defaults, Q::UseGlobal, false, inf, solid, 5.5f},
        {"asking for triggers overrides the global rule", defaults, Q::Collide, false, inf, trigger, 3.5f},
        {"every layer", Physics::kAllLayers, Q::Ignore, true, inf, ignored, 1.5f},
        {"too short to reach", defaults, Q::UseGlobal, true, 3.0f, nullptr, 0.0f},
        {"a mask none of them is on", 1 << 5, Q::Collide, true, inf, nullptr, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each row sets the global rule itself, since it is static and would otherwise carry over
        // from the row before.
        Physics::SetQueriesHitTriggers(c.globalHitsTriggers);
        RaycastHit hit;
        // The direction has length 2 on purpose. Distances must still come back in world units:
        // the trigger's face at z = 3.5 is 3.5 away, not 1.75.
        const bool found = Physics::Raycast({0, 0, 0}, {0, 0, 2}, hit, c.maxDistance, c.mask, c.triggers);
        ASSERT_EQ(found, c.expected != nullptr);
        if (!found) continue;
        EXPECT_EQ(hit.collider.Get(), c.expected);
        EXPECT_NEAR(hit.distance, c.distance, 1e-4f);
        EXPECT_NEAR(hit.point.z, c.distance, 1e-4f);
        EXPECT_NEAR(hit.normal.z, -1.0f, 1e-4f);
        EXPECT_FALSE(hit.rigidbody) << "a static collider has no body";
    }
}

TEST_F(QueryTest, RaycastSeesThePresentScene) {
    BoxCollider* near = StaticBox("near", {0, 0, 2}, glm::vec3(1));
    BoxCollider* far = StaticBox("far", {0, 0, 8}, glm::vec3(1));
    Rigidbody* ball = Ball("ball", {0, 0, 5}, 0.5f);
    ball->SetUseGravity(false);
    RaycastHit hit;

    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_EQ(hit.collider.Get(), near);

    near->transform().SetPosition({0, 0, 12});  // moved by hand, no step since
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_EQ(hit.rigidbody.Get(), ball);
    EXPECT_NEAR(hit.distance, 4.5f, 1e-4f);

    // A ray that starts inside a collider does not report it. The next face along is the far box's
    // at z = 7.5, hence 2.5.
    ASSERT_TRUE(Physics::Raycast({0, 0, 5}, {0, 0, 1}, hit)) << "from inside the ball";
    EXPECT_EQ(hit.collider.Get(), far);
    EXPECT_NEAR(hit.distance, 2.5f, 1e-4f);

    // The radius goes from 0.5 to 1, so the near side moves from z = 4.5 to 4.
    ball->transform().SetLocalScale(glm::vec3(2.0f));  // shapes grow with their objects
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_NEAR(hit.distance, 4.0f, 1e-4f);

    // With the ball and the far box both out, only the box moved to z = 12 is left to hit.
    Destroy(&ball->gameObject());  // still there until the frame ends, but out of physics
    far->gameObject().SetActive(false);
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_EQ(hit.collider.Get(), near);
}

// Signed distance of a world point from a collider's surface as its Geometry() describes it.
float SurfaceDistance(const ColliderGeometry& g, const glm::vec3& worldPoint) {
    // Undoes position and rotation but not scale, so the sizes read below must already be scaled.
    // The hull, which carries its scale separately, is the exception.
    const glm::vec3 p = glm::inverse(g.rotation) * (worldPoint - g.position);
    switch (g.kind) {
        case ShapeType::Box: {
            // How far the point lies beyond the faces on each axis, negative where it is within
            // them.
            const glm::vec3 q = glm::abs(p) - g.halfExtents;
            // The first term is the distance outside, the second the depth inside, and one of them
            // is zero. With half extents of 0.5, the point (0.8, 0.9, 0) gives q = (0.3, 0.4,
            // -0.5) and a distance of 0.5, while (0.4, 0, 0) gives -0.1.
            return glm::length(glm::max(q, glm::vec3(0.0f))) + std::min(std::max({q.x, q.y, q.z}), 0.0f);
        }
        case ShapeType::Sphere:
            return glm::length(p) - g.radius;
        case ShapeType::Capsule: {
            // Nearest point on the core segment, which runs along local y. A capsule laid along x
            // can agree only if the geometry's rotation includes that turn.
            const float y = std::clamp(p.y, -g.halfHeight, g.halfHeight);
            return glm::length(p - glm::vec3(0, y, 0)) - g.radius;
        }
        case ShapeType::ConvexHull: {
            float d = -1e9f;
            for (const glm::vec4& plane : g.hull->planes) {
                // The planes belong to the unscaled hull, so the normal is divided by the scale
                // instead of the point. For scale 2, normal +y and w = 0.3, a point at y = 0.8
                // gives (0.5 * 0.8 - 0.3) / 0.5 = 0.2, its distance above the scaled face at 0.6.
                const glm::vec3 n = glm::vec3(plane) / g.scale;
                d = std::max(d, (glm::dot(n, p) - plane.w) / glm::length(n));
            }
            return d;
        }
        case ShapeType::TriangleMesh:
            break;
    }
    // Triangle meshes are not measured. The huge value makes a near-zero check fail rather than
    // pass unnoticed.
    return 1e9f;
}

TEST_F(QueryTest, ShapesTakeScaleRotationAndCentreAndGeometryAgreesWithThem) {
    struct Case {
        const char* name;
        std::function<Collider*(GameObject&)> build;
        glm::vec3 scale;
        glm::vec3 euler;
        glm::vec3 from;  // ray origin relative to the object, aimed at its origin
        float distance;
    };
    const Case cases[] = {
        {"box stretched along x with its centre moved",
         [](GameObject& go) {
             auto* c = go.AddComponent<BoxCollider>();
             // Scale applies to the centre too: it moves to x = 1 and the half width becomes 1, so
             // the face is at x = 2, 3 from the ray's start.
             c->SetCenter({0.5f, 0, 0});
             return c;
         },
         {2, 1, 1},
         {0, 0, 0},
         {5, 0, 0},
         3.0f},
        {"box turned a quarter about y",
         [](GameObject& go) {
             auto* c = go.AddComponent<BoxCollider>();
             // Turned, the long side lies along z and the ray meets a half width of 0.5. Unturned
             // it would stop after 3.
             c->SetSize({4, 1, 1});
             return c;
         },
         {1, 1, 1},
         {0, 90, 0},
         {-5, 0, 0},
         4.5f},
        {"sphere sized by its largest scale",
         [](GameObject& go) { return go.AddComponent<SphereCollider>(); },
         {1, 3, 1},
         {0, 0, 0},
         {-5, 0, 0},
         3.5f},
        {"capsule along x, end on",
         [](GameObject& go) {
             auto* c = go.AddComponent<CapsuleCollider>();
             c->SetRadius(0.25f);
             // The height includes the round ends, so at scale 2 the tip is 2 from the centre.
             c->SetHeight(2.0f);
             c->SetDirection(0);
             return c;
         },
         {2, 2, 2},
         {0, 0, 0},
         {-5, 0, 0},
         3.0f},
        {"capsule along x, from above",
         [](GameObject& go) {
             auto* c = go.AddComponent<CapsuleCollider>();
             c->SetRadius(0.25f);
             c->SetHeight(2.0f);
             // At scale 2 the straight part reaches 1.5 either way, so x = 0.7 is still on it and
             // the top is at 0.5. Left upright, the capsule would reach only 0.5 sideways and the
             // ray would miss.
             c->SetDirection(0);
             return c;
         },
         {2, 2, 2},
         {0, 0, 0},
         {0.7f, 5, 0},
         4.5f},
        {"convex mesh scaled",
         [](GameObject& go) {
             auto* c = go.AddComponent<MeshCollider>();
             c->SetConvex(true);
             // The mesh has a single pole point at y = 0.3, right under the ray and at 0.6 once
             // scaled. The margin is taken off the expected distance unscaled.
             c->SetSharedMesh(EllipsoidMesh({0.5f, 0.3f, 0.5f}));
             return c;
         },
         {2, 2, 2},
         {0, 0, 0},
         {0, 5, 0},
         5.0f - 0.6f - CollisionShape::kHullMargin},
    };
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.name);
        // Earlier objects stay in the scene. Spacing them along z keeps them clear of later rays,
        // which run along x or y.
        const glm::vec3 at(0, 0, 20.0f * static_cast<float>(i));
        GameObject* go = Make(c.name, at);
        go->transform().SetLocalScale(c.scale);
        go->transform().SetEulerAngles(c.euler);
        Collider* collider = c.build(*go);
        // The ray aims at the object's origin from the given side (straight down or across).
        const glm::vec3 from = at + c.from;
        const glm::vec3 dir = c.from.y != 0.0f ? glm::vec3(0, -1, 0) : glm::vec3(c.from.x > 0 ? -1.0f : 1.0f, 0, 0);
        RaycastHit hit;
        ASSERT_TRUE(Physics::Raycast(from, dir, hit, 50.0f));
        EXPECT_EQ(hit.collider.Get(), collider);
        EXPECT_NEAR(hit.distance, c.distance, 0.01f);
        EXPECT_NEAR(SurfaceDistance(collider->Geometry(), hit.point), 0.0f, 0.01f)
            << "the particle solver sees the shape where Bullet has it";
        EXPECT_EQ(collider->ShapeKind(), collider->Geometry().kind);
    }
}

}  // namespace
}  // namespace jw::physics::test
