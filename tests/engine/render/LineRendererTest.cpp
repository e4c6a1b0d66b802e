#include <algorithm>
#include <cmath>

#include <gtest/gtest.h>

#include "RenderFixture.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/RenderService.h"
#include "engine/render/RibbonBuilder.h"

namespace jw::render::testing {
namespace {

class LineRendererTest : public RenderFixture {};

TEST_F(LineRendererTest, KeepsPointsWidthAndColourAcrossDisabling) {
    auto* line = Make("Aim")->AddComponent<LineRenderer>();
    line->SetPositionCount(2);
    line->SetPosition(0, {1, 2, 3});
    line->SetPosition(1, {4, 5, 6});
    line->SetWidth(0.25f);
    line->SetColor({1, 0, 0, 0.5f});
    line->SetEnabled(false);
    line->SetEnabled(true);

    EXPECT_EQ(line->positionCount(), 2);
    EXPECT_EQ(line->GetPosition(1), glm::vec3(4, 5, 6));
    EXPECT_EQ(line->startWidth(), 0.25f);
    EXPECT_EQ(line->endWidth(), 0.25f);
    EXPECT_EQ(line->color(), glm::vec4(1, 0, 0, 0.5f));

    // Growing adds points at the origin; shrinking to zero empties it (a released aim line).
    line->SetPositionCount(3);
    EXPECT_EQ(line->GetPosition(2), glm::vec3(0));
    line->SetPositionCount(-4);
    EXPECT_EQ(line->positionCount(), 0);
}

TEST_F(LineRendererTest, PointOutsideTheCountThrowsAndChangesNothing) {
    auto* line = Make("Rope")->AddComponent<LineRenderer>();
    line->SetPositionCount(3);
    EXPECT_THROW(line->SetPosition(3, {1, 1, 1}), std::out_of_range);
    EXPECT_THROW(line->SetPosition(-1, {1, 1, 1}), std::out_of_range);
    EXPECT_THROW((void)line->GetPosition(7), std::out_of_range);
    EXPECT_EQ(line->positionCount(), 3);
}

TEST_F(LineRendererTest, FrameGathersLiveLinesInWorldSpace) {
    GameObject* holder = Make("Holder", {10, 0, 0});
    holder->transform().SetLocalScale({2, 2, 2});
    auto* world = holder->AddComponent<LineRenderer>();
    world->SetPositions({{0, 0, 0}, {0, 1, 0}});
    auto* local = Make("Local", {}, holder)->AddComponent<LineRenderer>();
    local->SetUseWorldSpace(false);
    local->SetPositions({{0, 0, 0}, {1, 0, 0}});
    auto* single = Make("Single")->AddComponent<LineRenderer>();
    single->SetPositions({{0, 0, 0}});
    auto* hidden = Make("Hidden")->AddComponent<LineRenderer>();
    hidden->SetPositions({{0, 0, 0}, {1, 1, 1}});
    hidden->SetEnabled(false);

    auto& service = engine.Service<RenderService>();
    service.Collect(CameraView{});
    const auto& lines = service.lastList().lines;
    ASSERT_EQ(lines.size(), 2u);                         // one point draws nothing, a disabled line neither
    EXPECT_EQ(lines[0].points[1], glm::vec3(0, 1, 0));   // world points are taken as they are
    EXPECT_EQ(lines[1].points[0], glm::vec3(10, 0, 0));  // local ones go through the transform
    EXPECT_EQ(lines[1].points[1], glm::vec3(12, 0, 0));
}

struct RibbonCase {
    const char* name;
    std::vector<glm::vec3> points;
    glm::vec3 eye;
    std::size_t vertices;
};

TEST(RibbonBuilder, FacesTheEyeAndSurvivesDegenerateLines) {
    const RibbonCase cases[] = {
        {"straight along x, eye in front", {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}}, {1, 0, -5}, 6},
        {"repeated middle point", {{0, 0, 0}, {0, 0, 0}, {1, 0, 0}}, {0, 0, -5}, 6},
        {"seen end-on", {{0, 0, 0}, {0, 0, 1}}, {0, 0, -5}, 4},
        {"all points equal", {{1, 1, 1}, {1, 1, 1}}, {0, 0, -5}, 0},
        {"one point", {{1, 1, 1}}, {0, 0, -5}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<EffectVertex> vertices;
        std::vector<std::uint32_t> indices;
        RibbonStyle style;
        style.startWidth = 0.2f;
        style.endWidth = 0.1f;
        RibbonBuilder::Build(c.points.data(), c.points.size(), style, c.eye, vertices, indices);
        ASSERT_EQ(vertices.size(), c.vertices);
        EXPECT_EQ(indices.size(), c.vertices ? (c.vertices / 2 - 1) * 6 : 0u);
        for (const auto& v : vertices) {
            EXPECT_TRUE(std::isfinite(v.position.x) && std::isfinite(v.position.y) && std::isfinite(v.position.z));
        }
    }
    // The straight line: its two edges lie above and below it, in the plane facing the eye, and
    // the width narrows from start to end.
    std::vector<EffectVertex> v;
    std::vector<std::uint32_t> i;
    RibbonStyle style{0.2f, 0.1f, glm::vec4(1), glm::vec4(1)};
    const glm::vec3 pts[] = {{0, 0, 0}, {2, 0, 0}};
    RibbonBuilder::Build(pts, 2, style, {1, 0, -5}, v, i);
    EXPECT_NEAR(std::abs(v[0].position.y - v[1].position.y), 0.2f, 1e-4f);
    EXPECT_NEAR(std::abs(v[2].position.y - v[3].position.y), 0.1f, 1e-4f);
    EXPECT_NEAR(v[0].position.z, 0.0f, 1e-3f);
}

// Far from the eye a thin line keeps its pixel floor and gains a dot at its end; near it, or with
// no pixel size known, the world widths stand and no dot is added.
TEST(RibbonBuilder, KeepsItsPixelFloorAndEndsInADot) {
    const glm::vec3 pts[] = {{0, 0, 10}, {2, 0, 10}};
    const glm::vec3 eye{1, 0, 0};
    const float metresPerPixel = 0.001f;  // so 1 px at 10 m is 0.01 m
    RibbonStyle style{0.02f, 0.02f, glm::vec4(1), glm::vec4(1, 1, 1, 0.2f), 4.0f, 14.0f};
    std::vector<EffectVertex> v;
    std::vector<std::uint32_t> i;
    RibbonBuilder::Build(pts, 2, style, eye, v, i, metresPerPixel);
    ASSERT_EQ(v.size(), 8u);
    ASSERT_EQ(i.size(), 12u);
    const float pixelAtStart = metresPerPixel * glm::length(pts[0] - eye);
    EXPECT_NEAR(std::abs(v[0].position.y - v[1].position.y), 4.0f * pixelAtStart, 1e-4f);
    float top = -1e9f, bottom = 1e9f, left = 1e9f, right = -1e9f;
    for (std::size_t k = 4; k < 8; ++k) {
        top = std::max(top, v[k].position.y);
        bottom = std::min(bottom, v[k].position.y);
        left = std::min(left, v[k].position.x);
        right = std::max(right, v[k].position.x);
        EXPECT_FLOAT_EQ(v[k].color.a, 1.0f);  // the dot stays solid where the line fades out
    }
    const float pixelAtEnd = metresPerPixel * glm::length(pts[1] - eye);
    EXPECT_NEAR(top - bottom, 14.0f * pixelAtEnd, 1e-4f);
    EXPECT_NEAR(glm::distance(v[4].position, v[6].position), 14.0f * pixelAtEnd, 1e-4f);  // square, facing the eye
    EXPECT_NEAR(0.5f * (left + right), 2.0f, 1e-4f);

    v.clear();
    i.clear();
    RibbonBuilder::Build(pts, 2, style, eye, v, i);
    ASSERT_EQ(v.size(), 4u);
    EXPECT_NEAR(std::abs(v[0].position.y - v[1].position.y), 0.02f, 1e-5f);
}

}  // namespace
}  // namespace jw::render::testing
