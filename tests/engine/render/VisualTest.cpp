// Draws small scenes through the whole render path (components, the render service, offscreen
// GL) and checks the picture: not blank, and the expected colours where things stand.

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <set>

#include <gtest/gtest.h>

#include "OffscreenGl.h"
#include "TestMeshes.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Paths.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/input/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderService.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/render/TextMesh.h"
#include "engine/render/Texture.h"

namespace jw::render::testing {
namespace {

// The GL surface, the input screen and the camera projection must agree on this size, or projected
// points would miss their pixels.
constexpr int kWidth = 540;
constexpr int kHeight = 960;

// Pixels are packed with red in the top byte and alpha in the lowest, which is dropped here. The
// reads reach one pixel beyond the given point on each side, so callers sample at least that far
// inside the image.
glm::vec3 Rgb(const Image& image, int x, int y) {
    // A 3x3 average, so one dithered or antialiased pixel does not decide a check.
    glm::vec3 sum(0.0f);
    for (int dy = -1; dy <= 1; ++dy) {
        for (int dx = -1; dx <= 1; ++dx) {
            const std::uint32_t p = image.At(x + dx, y + dy);
            sum += glm::vec3((p >> 24) & 0xFF, (p >> 16) & 0xFF, (p >> 8) & 0xFF) / 255.0f;
        }
    }
    return sum / 9.0f;
}

// Owns a GL context, an engine and a scene for each test. A test places its objects, sets the
// camera, calls Draw and then samples the picture at projected world points.
class VisualTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The skip also keeps the test body from running, so a machine without GL reports a skip
        // and not a failure.
        if (!gl.ok()) GTEST_SKIP() << "no GL here: " << gl.error();
        input::Screen::Get().SetSize(kWidth, kHeight);
        service = &engine.Service<RenderService>();
        ASSERT_TRUE(service->InitOnCurrentContext());
    }

    GameObject* Make(const std::string& name, glm::vec3 position) {
        GameObject* go = scene.CreateGameObject(name);
        go->transform().SetPosition(position);
        return go;
    }
    // Both branches use the same mesh and differ only in the components that carry it, so either
    // renderer can be held to the same colour checks.
    GameObject* Block(const std::string& name, glm::vec3 position, glm::vec4 color, ShadingModel model, bool skinned) {
        GameObject* go = Make(name, position);
        auto material = Material::Create(model, color, name);
        if (skinned) {
            auto* r = go->AddComponent<SkinnedMeshRenderer>();
            r->SetSharedMesh(letter);
            r->SetMaterial(material);
        } else {
            go->AddComponent<MeshFilter>()->SetSharedMesh(letter);
            go->AddComponent<MeshRenderer>()->SetMaterial(material);
        }
        return go;
    }
    // The test must have set the camera first, since it starts as null. The result is in the
    // image's own pixels, with y growing upwards.
    glm::vec2 ScreenOf(const glm::vec3& world) {
        return glm::vec2(camera->WorldToScreenPoint(world, {kWidth, kHeight}));
    }
    // Three frames advance the scene by 0.05 seconds. The picture returned is that of the last
    // one.
    Image Draw(int frames = 3) {
        for (int i = 0; i < frames; ++i) engine.Frame(1.0f / 60.0f);
        return service->graphics().ReadFrame();
    }

    // Declared before the engine, so the context exists when the engine is built and is destroyed
    // only after it.
    OffscreenGl gl{kWidth, kHeight};
    Engine engine;
    Scene& scene = engine.scenes().CreateScene("visual");
    RenderService* service = nullptr;
    Camera* camera = nullptr;
    std::shared_ptr<const MeshData> letter =
        std::make_shared<const MeshData>(RoundedBox({0.5f, 0.6f, 0.25f}, 0.15f, 6));
};

TEST_F(VisualTest, ArenaShowsLettersEffectsLabelsAndUiWhereTheyStand) {
    GameObject* cam = Make("Main Camera", {0, 5, -9});
    cam->transform().SetEulerAngles({28, 0, 0});
    camera = cam->AddComponent<Camera>();
    // Copied now, to be compared with the top of the finished picture.
    const glm::vec4 sky = camera->background().top;
    GameObject* sun = Make("Light", {0, 10, 0});
    sun->transform().SetEulerAngles({60, 20, 0});
    sun->AddComponent<Light>();

    GameObject* floor = Make("Floor", {0, -0.25f, 2});
    floor->AddComponent<MeshFilter>()->SetSharedMesh(
        std::make_shared<const MeshData>(RoundedBox({6, 0.25f, 6}, 0.1f, 24)));
    floor->AddComponent<MeshRenderer>()->SetMaterial(Material::Create(ShadingModel::Jelly, {0.95f, 0.9f, 0.8f, 1}));

    const glm::vec3 redAt(-2.0f, 0.6f, 0.0f), greenAt(0.0f, 0.6f, 0.0f), blueAt(2.0f, 0.6f, 0.0f);
    // Red and green go through the skinned renderer and blue through the plain one, so the colour
    // check below covers both.
    Block("Red", redAt, {1.0f, 0.15f, 0.2f, 1}, ShadingModel::Jelly, true);
    Block("Green", greenAt, {0.2f, 0.9f, 0.2f, 1}, ShadingModel::Jelly, true);
    Block("Blue", blueAt, {0.15f, 0.35f, 1.0f, 1}, ShadingModel::Jelly, false);
    // The cell repeats red's colour and the ghost repeats blue's, so a difference between the
    // members of a pair comes from the shading model and their place in the scene.
    const glm::vec3 cellAt(-2.0f, 2.6f, 3.0f), ghostAt(2.0f, 2.6f, 3.0f);
    Block("Cell", cellAt, {1.0f, 0.15f, 0.2f, 1}, ShadingModel::ClosedCell, false);
    Block("Ghost", ghostAt, {0.15f, 0.35f, 1.0f, 1}, ShadingModel::SeeThrough, false);

    auto* line = Make("Aim", {0, 0, 0})->AddComponent<LineRenderer>();
    const glm::vec3 lineFrom(-3.0f, 0.05f, -2.0f), lineTo(3.0f, 0.05f, -2.0f);
    line->SetPositions({lineFrom, lineTo});
    line->SetWidth(0.2f);
    line->SetColor({1, 1, 1, 1});

    const glm::vec3 burstAt(0.0f, 2.8f, 1.0f);
    auto* burst = Make("Merge", burstAt)->AddComponent<ParticleSystem>();
    // The values keep the burst still enough to sample. At no more than 0.8 units a second, a
    // particle's starting speed carries it about 0.04 units in the three frames drawn, and a life
    // of 5 seconds outlasts them.
    burst->settings().burstCount = 80;
    burst->settings().speedMin = 0.3f;
    burst->settings().speedMax = 0.8f;
    burst->settings().lifetimeMin = burst->settings().lifetimeMax = 5.0f;
    burst->settings().colorStart = burst->settings().colorEnd = {1.0f, 0.85f, 0.1f, 1.0f};
    burst->settings().blend = ParticleBlend::Alpha;

    auto* label = Make("Moves", {0, 4.2f, 2})->AddComponent<TextMesh>();
    label->SetText("12");
    label->SetSize(1.0f);

    const glm::vec4 buttonColor(0.1f, 0.75f, 0.3f, 1.0f);
    const ScreenRect button{120, 60, 300, 90};
    // The callback holds references to the button's rectangle and colour, so frames may be drawn
    // only while these locals live. The font can be null, in which case the button has no caption
    // and the white count further down fails.
    service->AddOverlay(0, [&](ScreenPass& pass, Font* font) {
        pass.FillRoundedRect(button, 30.0f, buttonColor);
        TextStyle style;
        style.size = 50.0f;
        style.hAlign = HAlign::Center;
        style.vAlign = VAlign::Middle;
        if (font) pass.DrawText(*font, "PLAY", button, style, {1, 1, 1, 1});
    });

    const Image image = Draw();
    ASSERT_EQ(image.width, kWidth);
    const std::string shot = (Paths::DataDir() / "arena.png").string();
    std::filesystem::create_directories(Paths::DataDir());
    ASSERT_TRUE(service->SaveScreenshot(shot));
    // JW_VISUAL_DIR keeps a copy to look at.
    if (const char* keep = std::getenv("JW_VISUAL_DIR"))
        service->SaveScreenshot(std::string(keep) + "/render_arena.png");

    // Every third pixel each way gives 180 by 320 samples. Keeping the top four bits of each
    // colour channel merges near shades, so noise in a flat frame can't add up to many colours.
    std::set<std::uint32_t> colours;
    for (int y = 0; y < kHeight; y += 3) {
        for (int x = 0; x < kWidth; x += 3) colours.insert(image.At(x, y) & 0xF0F0F000);
    }
    EXPECT_GT(colours.size(), 60u) << "a blank or flat frame";

    // Five pixels in from the top left corner, which leaves room for the 3x3 average.
    const glm::vec3 top = Rgb(image, 5, kHeight - 5);
    EXPECT_NEAR(top.b, sky.b, 0.12f) << "the gradient's top colour behind everything";

    struct Expect {
        const char* what;
        glm::vec3 at;
        int channel;  // 0 red, 1 green, 2 blue must lead
    };
    // The leading channel must beat both others by more than 0.2, so a grey or washed-out letter
    // fails even when its strongest channel is the right one.
    for (const Expect& e :
         {Expect{"red letter", redAt, 0}, Expect{"green letter", greenAt, 1}, Expect{"blue letter", blueAt, 2}}) {
        const glm::vec2 p = ScreenOf(e.at);
        const glm::vec3 c = Rgb(image, static_cast<int>(p.x), static_cast<int>(p.y));
        SCOPED_TRACE(e.what);
        for (int k = 0; k < 3; ++k) {
            if (k != e.channel) { EXPECT_GT(c[e.channel], c[k] + 0.2f) << "pixel " << p.x << "," << p.y; }
        }
    }

    // A closed cell is a dimmer version of its letter; the see-through letter lets the sky in.
    const glm::vec2 cellPx = ScreenOf(cellAt);
    const glm::vec3 cell = Rgb(image, static_cast<int>(cellPx.x), static_cast<int>(cellPx.y));
    const glm::vec2 redPx = ScreenOf(redAt);
    const glm::vec3 red = Rgb(image, static_cast<int>(redPx.x), static_cast<int>(redPx.y));
    // Less red than the open letter, yet red still above green: the cell is dimmed but keeps its
    // hue.
    EXPECT_LT(cell.r, red.r);
    EXPECT_GT(cell.r, cell.g);
    const glm::vec2 ghostPx = ScreenOf(ghostAt);
    const glm::vec3 ghost = Rgb(image, static_cast<int>(ghostPx.x), static_cast<int>(ghostPx.y));
    const glm::vec2 bluePx = ScreenOf(blueAt);
    const glm::vec3 solid = Rgb(image, static_cast<int>(bluePx.x), static_cast<int>(bluePx.y));
    EXPECT_GT(ghost.b, ghost.r);
    // The letter's own red and green are low, 0.15 and 0.35, so a rise in their sum has to come
    // from what lies behind it.
    EXPECT_GT(ghost.r + ghost.g, solid.r + solid.g + 0.1f)
        << "lighter than the solid letter: the background shows through";

    // The line runs along x at a fixed height and depth and the camera has no roll, so it is level
    // on screen and a point 40 pixels to the side of its middle is still on it. Testing the
    // weakest channel makes sure the colour is white and not just bright.
    const glm::vec2 lineMid = ScreenOf(0.5f * (lineFrom + lineTo));
    const glm::vec3 lineColour = Rgb(image, static_cast<int>(lineMid.x) + 40, static_cast<int>(lineMid.y));
    EXPECT_GT(std::min({lineColour.r, lineColour.g, lineColour.b}), 0.85f) << "the white aim line";

    const glm::vec2 burstPx = ScreenOf(burstAt);
    // Counts over a window of 81 by 81 pixels, since no single particle has a known place. The
    // burst's colour of 1, 0.85, 0.1 passes all three limits, and the cap on blue keeps white out.
    int yellow = 0;
    for (int y = -40; y <= 40; ++y) {
        for (int x = -40; x <= 40; ++x) {
            const glm::vec3 c = Rgb(image, static_cast<int>(burstPx.x) + x, static_cast<int>(burstPx.y) + y);
            if (c.r > 0.75f && c.g > 0.6f && c.b < 0.45f) ++yellow;
        }
    }
    EXPECT_GT(yellow, 100) << "the burst's particles";

    // Samples at x 132, y 105. The corner radius of 30 leaves the left edge straight from y 60+30
    // to 150-30, so this point is inside the fill, and it lies left of the centred caption.
    const glm::vec3 buttonEdge =
        Rgb(image, static_cast<int>(button.x + 12), static_cast<int>(button.y + button.height / 2));
    EXPECT_NEAR(buttonEdge.g, buttonColor.g, 0.05f);
    EXPECT_NEAR(buttonEdge.r, buttonColor.r, 0.05f);
    // Each sample is a 3x3 average, so a white pixel with one black neighbour comes to 8/9, about
    // 0.89, and isn't counted. Only strokes wider than a pixel add to these totals.
    int white = 0, labelWhite = 0;
    for (int y = static_cast<int>(button.y); y < static_cast<int>(button.y + button.height); ++y) {
        for (int x = static_cast<int>(button.x); x < static_cast<int>(button.x + button.width); ++x) {
            const glm::vec3 c = Rgb(image, x, y);
            if (c.r > 0.9f && c.g > 0.9f && c.b > 0.9f) ++white;
        }
    }
    // The same point the label object was placed at; the two must change together.
    const glm::vec2 labelPx = ScreenOf({0, 4.2f, 2});
    for (int y = -30; y <= 30; ++y) {
        for (int x = -40; x <= 40; ++x) {
            const glm::vec3 c = Rgb(image, static_cast<int>(labelPx.x) + x, static_cast<int>(labelPx.y) + y);
            if (c.r > 0.9f && c.g > 0.9f && c.b > 0.9f) ++labelWhite;
        }
    }
    EXPECT_GT(white, 300) << "the button's caption";
    EXPECT_GT(labelWhite, 150) << "the world label";

    // The written file holds the same frame.
    auto png = Texture::Load(shot);
    ASSERT_NE(png, nullptr);
    EXPECT_EQ(png->width(), kWidth);
    EXPECT_EQ(png->height(), kHeight);
}

// An outlined label keeps its light glyphs and gains a thin dark rim round them: beside the same
// label without one, the dark pixels round it are many, and it is as light inside.
TEST_F(VisualTest, AnOutlinedLabelHasADarkRimRoundLightGlyphs) {
    // The camera is not turned and both labels stand at the same depth, so they are drawn at the
    // same scale and their pixel counts can be compared.
    camera = Make("Main Camera", {0, 0, -6})->AddComponent<Camera>();
    const glm::vec3 plainAt(-1.2f, 0, 0), outlinedAt(1.2f, 0, 0);
    for (const glm::vec3& at : {plainAt, outlinedAt}) {
        auto* label = Make("Label", at)->AddComponent<TextMesh>();
        label->SetText("X");
        label->SetSize(1.6f);
        label->SetColor({0.97f, 0.96f, 1.0f, 1.0f});
        // Exact comparison works here because the loop's values are plain copies of the two
        // constants.
        if (at == outlinedAt) label->SetOutline({0.14f, 0.07f, 0.32f, 1.0f}, 0.05f);
    }
    const Image image = Draw();
    const auto count = [&](const glm::vec3& at) {
        const glm::vec2 p = ScreenOf(at);
        int light = 0, dark = 0;
        for (int y = -70; y <= 70; ++y)
            for (int x = -70; x <= 70; ++x) {
                const glm::vec3 c = Rgb(image, static_cast<int>(p.x) + x, static_cast<int>(p.y) + y);
                // Each comparison adds 0 or 1. Light needs its weakest channel above 0.85 and dark
                // needs its strongest below 0.35. The outline's strongest is 0.32, so solid rim
                // pixels count as dark and blended edge pixels may count as neither.
                light += std::min({c.r, c.g, c.b}) > 0.85f;
                dark += std::max({c.r, c.g, c.b}) < 0.35f;
            }
        return std::pair{light, dark};
    };
    const auto [plainLight, plainDark] = count(plainAt);
    const auto [outlinedLight, outlinedDark] = count(outlinedAt);
    EXPECT_GT(plainLight, 300) << "the plain label";
    EXPECT_LT(plainDark, 20) << "no rim without an outline";
    // Half of the plain count leaves room for the rim to take some of the edge, but not for it to
    // cover the glyph.
    EXPECT_GT(outlinedLight, plainLight / 2) << "the outlined glyph stays light inside";
    EXPECT_GT(outlinedDark, 150) << "the rim";
}

TEST_F(VisualTest, MeshesOfEitherWindingFaceTheCamera) {
    camera = Make("Main Camera", {0, 0, -6})->AddComponent<Camera>();
    // On black, a missing quad reads 0 in red where a drawn one reads 1.
    camera->background().mode = Background::Mode::Color;
    camera->background().color = {0, 0, 0, 1};
    // Two quads facing the camera, one wound each way, neither with normals.
    auto quad = [](bool clockwise, float x) {
        // Corners run bottom left, bottom right, top right, top left. The order 0, 1, 2 and the
        // order 0, 3, 2 go round them in opposite directions, so whichever side counts as the
        // front, one of the two quads shows its back.
        MeshData m;
        m.positions = {{x - 1, -1, 0}, {x + 1, -1, 0}, {x + 1, 1, 0}, {x - 1, 1, 0}};
        m.indices =
            clockwise ? std::vector<std::uint32_t>{0, 3, 2, 0, 2, 1} : std::vector<std::uint32_t>{0, 1, 2, 0, 2, 3};
        return std::make_shared<const MeshData>(std::move(m));
    };
    for (bool cw : {false, true}) {
        GameObject* go = Make(cw ? "Clockwise" : "Counter", {0, 0, 0});
        // The offset is in the vertices and the object stays at the origin. The quads span -2.5 to
        // -0.5 and 0.5 to 2.5, so they don't overlap and their centres are at the points sampled
        // below. Unlit shading keeps the missing normals and the lack of a light out of the
        // result.
        go->AddComponent<MeshFilter>()->SetSharedMesh(quad(cw, cw ? 1.5f : -1.5f));
        go->AddComponent<MeshRenderer>()->SetMaterial(Material::Create(ShadingModel::Unlit, {1, 0.5f, 0, 1}));
    }
    // Nothing here moves, so one frame is enough.
    const Image image = Draw(1);
    for (float x : {-1.5f, 1.5f}) {
        const glm::vec2 p = ScreenOf({x, 0, 0});
        const glm::vec3 c = Rgb(image, static_cast<int>(p.x), static_cast<int>(p.y));
        EXPECT_NEAR(c.r, 1.0f, 0.02f) << "quad at x=" << x << " was culled";
    }
}

// Uses no fixture, because it needs an ES context of its own and draws no scene. Starting the
// graphics is the whole check, as that is where the built-in shaders are compiled.
TEST(VisualShaders, BuildAsGlslEs300) {
    OffscreenGl es(64, 64, true);
    if (!es.ok()) GTEST_SKIP() << "no GLES 3.0 context here: " << es.error();
    Graphics graphics;
    ASSERT_TRUE(graphics.InitOnCurrentContext()) << "a built-in shader failed as GLSL ES 3.00";
    // Guards the check itself: had the context come up as desktop GL, the shaders would have built
    // without being tried as ES.
    EXPECT_NE(graphics.deviceDescription().find("ES"), std::string::npos) << graphics.deviceDescription();
    // Shut down while the context is still there; it was declared first and so goes last.
    graphics.Shutdown();
}

}  // namespace
}  // namespace jw::render::testing
