/*
 * Checks the camera through its public calls, on a camera pitched 35 degrees down and set back
 * from the origin. The fixture builds that camera, Frame() advances the engine, and each test then
 * reads View() or projects points. The view is compared with the transform, which shake must leave
 * alone, and screen projection is checked by a round trip through rays.
 */
#include <cmath>

#include <gtest/gtest.h>

#include "RenderFixture.h"
#include "engine/render/Camera.h"

namespace jw::render::testing {
namespace {

class CameraTest : public RenderFixture {
protected:
    Camera* MakeCamera() {
        GameObject* go = Make("Main Camera", {0, 8, -12});
        go->transform().SetEulerAngles({35, 0, 0});
        return go->AddComponent<Camera>();
    }
};

TEST_F(CameraTest, AtZeroAmplitudeGainTheViewIsExactlyTheTransform) {
    // amplitudeGain keeps its default here while frequencyGain is raised, so exact equality shows
    // that running noise alone adds no offset, not even a rounding error.
    Camera* camera = MakeCamera();
    camera->noise().frequencyGain = 3.0f;
    for (int i = 0; i < 120; ++i) {
        Frame();
        const CameraView view = camera->View();
        ASSERT_EQ(view.position, camera->transform().position()) << "frame " << i;
        ASSERT_EQ(view.rotation, camera->transform().rotation()) << "frame " << i;
    }
}

TEST_F(CameraTest, ShakeMovesTheViewSmoothlyWithinItsAmplitudeAndNotTheTransform) {
    Camera* camera = MakeCamera();
    const glm::vec3 rest = camera->transform().position();
    camera->noise().amplitudeGain = 4.0f;
    glm::vec3 previous = camera->View().position;
    float largest = 0.0f;
    for (int i = 0; i < 240; ++i) {
        Frame();
        const glm::vec3 now = camera->View().position;
        largest = std::max(largest, glm::length(now - rest));
        // Smooth: one frame never jumps by more than a small share of the amplitude.
        EXPECT_LT(glm::length(now - previous), 0.1f) << "frame " << i;
        previous = now;
    }
    EXPECT_GT(largest, 0.02f) << "a shake of gain 4 visibly moves the view";
    EXPECT_LT(largest, 4.0f * 0.1f) << "within gain times the stage's amplitude";
    EXPECT_EQ(camera->transform().position(), rest);

    // Frequency gain 0 freezes the noise where it is.
    camera->noise().frequencyGain = 0.0f;
    // Amplitude gain is still 4, so equality over the next frames has to come from noise that
    // stands still, not from a zero offset.
    const glm::vec3 held = camera->View().position;
    for (int i = 0; i < 10; ++i) Frame();
    EXPECT_EQ(camera->View().position, held);
}

TEST(NoiseStage, IsZeroAtWholeStepsAndBoundedBetween) {
    for (std::uint32_t channel = 0; channel < 6; ++channel) {
        for (int t = -3; t < 40; ++t) EXPECT_EQ(NoiseStage::Noise1(static_cast<float>(t), channel), 0.0f);
        // Starting at 0.05 with a step of 0.1 keeps the samples between whole steps, where the
        // noise may differ from zero.
        for (float t = 0.05f; t < 20.0f; t += 0.1f) {
            const float n = NoiseStage::Noise1(t, channel);
            EXPECT_LE(std::abs(n), 1.0f);
        }
    }
}

TEST_F(CameraTest, ScreenPointsAndRaysAgreeInTheLeftHandedFrame) {
    Camera* camera = MakeCamera();
    const glm::vec2 screen(540, 960);
    // In front of the camera, +x lands right of centre and +y above it.
    const glm::vec3 centre = camera->WorldToScreenPoint({0, 0, 5}, screen);
    const glm::vec3 right = camera->WorldToScreenPoint({2, 0, 5}, screen);
    const glm::vec3 up = camera->WorldToScreenPoint({0, 2, 5}, screen);
    // The camera sits at x = 0 and has no yaw, so a point at x = 0 lands on half the width: 540 /
    // 2 = 270.
    EXPECT_NEAR(centre.x, 270.0f, 0.5f);
    EXPECT_GT(right.x, centre.x);
    EXPECT_GT(up.y, centre.y);
    EXPECT_GT(centre.z, 0.0f);

    const glm::vec2 pixels[] = {{270, 480}, {10, 20}, {530, 950}, {100, 700}};
    for (glm::vec2 px : pixels) {
        const CameraRay ray = camera->ScreenPointToRay(px, screen);
        // The distance 7 is arbitrary: any point ahead on the ray must project back to the pixel
        // the ray came from.
        const glm::vec3 back = camera->WorldToScreenPoint(ray.origin + ray.direction * 7.0f, screen);
        EXPECT_NEAR(back.x, px.x, 0.05f);
        EXPECT_NEAR(back.y, px.y, 0.05f);
    }
}

}  // namespace
}  // namespace jw::render::testing
