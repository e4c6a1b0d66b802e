// The camera's fit: from a camera looking down on a stage, every kept point is seen inside the
// window it is given, a full screen or one cut by a notch, a home bar or the interface's bands,
// and the fit is tight (on one axis the points touch both of the window's edges), so the camera
// stands no farther back than it must. On a full screen a rectangle facing the camera fits as the plain formula says.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "game/stage/ViewFit.h"

namespace jw::game::test {
namespace {

struct Case {
    const char* what;
    float aspect;
    ViewFit::Window window;
};

TEST(ViewFit, EveryKeptPointIsSeenInsideItsWindowAndTheFitIsTight) {
    // A camera pitched 35 degrees down, like the throwing scenes'.
    const glm::quat rotation = glm::angleAxis(glm::radians(35.0f), glm::vec3(1, 0, 0));
    const glm::vec3 right = rotation * glm::vec3(1, 0, 0), up = rotation * glm::vec3(0, 1, 0),
                    forward = rotation * glm::vec3(0, 0, 1);
    const glm::vec3 center(0.0f, 1.0f, 6.0f);
    // A floor from the player's feet to the far wall, a row high above its end, two cards near by.
    std::vector<glm::vec3> points;
    for (float x : {-6.0f, 6.0f})
        for (float z : {-1.0f, 16.0f}) points.emplace_back(x, 0.0f, z);
    for (float x : {-5.3f, 5.3f}) points.emplace_back(x, 5.7f, 12.8f);
    for (float x : {-3.2f, 3.2f}) points.emplace_back(x, 1.5f, -1.0f);
    const float fov = 50.0f, slope = std::tan(glm::radians(fov) * 0.5f);
    const Case cases[] = {
        {"9:16, whole screen", 540.0f / 960.0f, {{-1, -1}, {1, 1}}},
        {"19.5:9 with a notch and bands", 1080.0f / 2340.0f, {{-1, -0.70f}, {1, 0.62f}}},
        {"landscape, left cut-out", 1920.0f / 1080.0f, {{-0.9f, -1}, {1, 0.8f}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const glm::vec3 eye = ViewFit::FitPoints(points, center, right, up, forward, fov, c.aspect, c.window, 0.5f);
        glm::vec2 low(1e9f), high(1e9f);  // the least room left under and over the points, per axis
        for (const glm::vec3& p : points) {
            const glm::vec3 v = p - eye;
            const float depth = glm::dot(v, forward);
            ASSERT_GT(depth, 0.0f);
            const glm::vec2 ndc(glm::dot(v, right) / (depth * slope * c.aspect), glm::dot(v, up) / (depth * slope));
            EXPECT_GE(ndc.x, c.window.min.x - 1e-4f);
            EXPECT_LE(ndc.x, c.window.max.x + 1e-4f);
            EXPECT_GE(ndc.y, c.window.min.y - 1e-4f);
            EXPECT_LE(ndc.y, c.window.max.y + 1e-4f);
            low = glm::min(low, ndc - c.window.min);
            high = glm::min(high, c.window.max - ndc);
        }
        const int tight = std::max(low.x, high.x) < std::max(low.y, high.y) ? 0 : 1;
        EXPECT_LT(std::max(low[tight], high[tight]), 1e-3f) << "points on both edges of one axis";
    }

    // A rectangle facing the camera on a whole screen: the distance of the plain fit.
    const glm::vec2 size(9.4f, 17.0f);
    std::vector<glm::vec3> corners;
    for (float sx : {-0.5f, 0.5f})
        for (float sy : {-0.5f, 0.5f}) corners.push_back(center + right * (sx * size.x) + up * (sy * size.y));
    for (float aspect : {0.45f, 0.5625f, 1.78f}) {
        const glm::vec3 eye = ViewFit::FitPoints(corners, center, right, up, forward, 36.0f, aspect, {}, 0.5f);
        EXPECT_NEAR(glm::distance(eye, center), ViewFit::FitDistance(size, 36.0f, aspect), 1e-3f) << aspect;
    }
}

}  // namespace
}  // namespace jw::game::test
