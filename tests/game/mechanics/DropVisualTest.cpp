// The drop scene drawn offscreen at phone and monitor sizes: the start, game and win screens are
// not blank, and the level title, the goal cells, the letter in hand and the result panel are where
// a player looks for them. The pictures stay in the test's data folder for a person to look at.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#include <stb_image.h>

#include "../../engine/render/OffscreenGl.h"
#include "DropScene.h"
#include "engine/core/GameObject.h"
#include "engine/core/Paths.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderService.h"
#include "engine/ui/RectTransform.h"
#include "game/levels/Level.h"
#include "game/levels/LevelManager.h"
#include "game/mechanics/FirstLetterMover.h"
#include "game/puzzle/JellyLetter.h"
#include "game/puzzle/LetterSpawner.h"
#include "game/puzzle/LevelGoalText.h"
#include "game/puzzle/UILetter.h"

namespace jw::game::test {
namespace {

// A screenshot, read back from its file; pixels addressed with the origin at the bottom left, as
// the camera and the interface give them.
class Shot {
public:
    explicit Shot(const std::string& path) { _data = stbi_load(path.c_str(), &_w, &_h, nullptr, 4); }
    ~Shot() { stbi_image_free(_data); }
    bool ok() const { return _data != nullptr; }
    glm::vec3 At(glm::vec2 p) const {
        const int x = std::clamp(static_cast<int>(p.x), 0, _w - 1);
        const int y = std::clamp(_h - 1 - static_cast<int>(p.y), 0, _h - 1);
        const unsigned char* q = _data + (y * _w + x) * 4;
        return glm::vec3(q[0], q[1], q[2]) / 255.0f;
    }
    // Share of the pixels in a box around `p` that are far from `colour`.
    float Unlike(glm::vec2 p, float half, glm::vec3 colour) const {
        int far = 0, all = 0;
        for (float dy = -half; dy <= half; dy += 2.0f)
            for (float dx = -half; dx <= half; dx += 2.0f, ++all)
                if (glm::distance(At(p + glm::vec2(dx, dy)), colour) > 0.12f) ++far;
        return static_cast<float>(far) / static_cast<float>(std::max(all, 1));
    }
    // Share of the pixels in a box that are near `colour`.
    float Like(glm::vec2 p, float half, glm::vec3 colour, float within = 0.15f) const {
        int near = 0, all = 0;
        for (float dy = -half; dy <= half; dy += 2.0f)
            for (float dx = -half; dx <= half; dx += 2.0f, ++all)
                if (glm::distance(At(p + glm::vec2(dx, dy)), colour) < within) ++near;
        return static_cast<float>(near) / static_cast<float>(std::max(all, 1));
    }
    // Distinct colours on a coarse grid: a blank or one-colour frame has very few.
    int Variety() const {
        std::vector<int> seen;
        for (int y = 0; y < _h; y += 8)
            for (int x = 0; x < _w; x += 8) {
                const unsigned char* q = _data + (y * _w + x) * 4;
                const int key = (q[0] >> 4) << 8 | (q[1] >> 4) << 4 | (q[2] >> 4);
                if (std::find(seen.begin(), seen.end(), key) == seen.end()) seen.push_back(key);
            }
        return static_cast<int>(seen.size());
    }
    glm::vec2 size() const { return {static_cast<float>(_w), static_cast<float>(_h)}; }

private:
    int _w = 0, _h = 0;
    unsigned char* _data = nullptr;
};

const glm::vec3 kWhite{1.0f}, kYellow{1.0f, 0.88f, 0.25f}, kGreen{0.22f, 0.82f, 0.45f};

class DropVisual : public testing::TestWithParam<glm::ivec2> {
protected:
    std::string Capture(DropScene& /*game*/, const std::string& name) {
        const glm::ivec2 size = GetParam();
        // JW_SHOTS keeps the pictures past the test's scratch folder.
        const char* keep = std::getenv("JW_SHOTS");
        const std::filesystem::path folder = keep && *keep ? std::filesystem::path(keep) : Paths::DataDir();
        std::filesystem::create_directories(folder);
        const auto file =
            folder / ("drop-" + name + "-" + std::to_string(size.x) + "x" + std::to_string(size.y) + ".png");
        std::string error;
        EXPECT_TRUE(render::RenderService::Get().SaveScreenshot(file.string(), &error)) << error;
        std::printf("picture: %s\n", file.c_str());
        return file.string();
    }
    static glm::vec2 Pixel(DropScene& game, const glm::vec3& world) {
        const auto* camera = game.Find("Camera").GetComponent<render::Camera>();
        const glm::ivec2 size = GetParam();
        return glm::vec2(camera->WorldToScreenPoint(world, glm::vec2(size)));
    }
    // The sky behind a point: the gradient at the same height, at the screen's left edge.
    static glm::vec3 SkyAt(const Shot& shot, glm::vec2 p) { return shot.At({4.0f, p.y}); }
};

TEST_P(DropVisual, StartGameAndWinScreens) {
    const glm::ivec2 size = GetParam();
    render::testing::OffscreenGl gl(size.x, size.y);
    if (!gl.ok()) GTEST_SKIP() << "no GL here: " << gl.error();
    const auto dir = Paths::DataDir() / ("visual-" + std::to_string(size.x));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    DropScene game(dir, size, true);
    const float unit = static_cast<float>(size.y) / 1920.0f;  // canvas units to pixels: matched by height

    // Start: the title at the top, the goal word's closed cells below it.
    game.Seconds(0.6f);
    {
        Shot shot(Capture(game, "start"));
        ASSERT_TRUE(shot.ok());
        EXPECT_GT(shot.Variety(), 40) << "not blank";
        const glm::vec2 title = game.PixelOf("Canvas/Title");
        EXPECT_GT(shot.Like(title, 40.0f * unit, kWhite, 0.2f), 0.08f) << "white title text at the top";
        EXPECT_GT(title.y, 0.9f * static_cast<float>(size.y));
        const LevelGoalText& goal = *game.manager().CurrentLevel()->GoalText();
        ASSERT_EQ(goal.CellCount(), 2u);
        for (std::size_t i = 0; i < goal.CellCount(); ++i) {
            const glm::vec2 cell = Pixel(game, goal.Cell(i)->transform().position());
            EXPECT_GT(cell.y, 0.75f * static_cast<float>(size.y)) << "cell " << i << " in the upper part";
            EXPECT_GT(shot.Unlike(cell, 30.0f * unit, SkyAt(shot, cell)), 0.6f) << "cell " << i << " drawn";
        }
        EXPECT_GT(shot.Like(game.PixelOf("Canvas/Screens/Start/Card/Play"), 30.0f * unit, {1.0f, 0.47f, 0.2f}), 0.4f)
            << "the orange play button";
    }

    // Game: the card is gone, the letter in hand hangs at the aiming point, the pause button is up.
    game.Click("Canvas/Screens/Start/Card/Play");
    JellyLetter* letter = game.LetterInHand();
    ASSERT_NE(letter, nullptr);
    game.Frames(2);
    {
        Shot shot(Capture(game, "game"));
        ASSERT_TRUE(shot.ok());
        const glm::vec2 held = Pixel(game, letter->transform().position());
        EXPECT_GT(shot.Unlike(held, 24.0f * unit, SkyAt(shot, held)), 0.2f) << "the letter in hand";
        const glm::vec2 pause = game.PixelOf("Canvas/Screens/Game/Pause");
        EXPECT_GT(glm::length(shot.At(pause) - SkyAt(shot, pause)), 0.08f) << "the pause button";
    }

    // Win: after a while of play (the first level's hint has come and gone), every cell opened at
    // once; the result panel over the arena, its button after 3 s.
    game.Seconds(6.0f);
    LevelGoalText& goal = *game.manager().CurrentLevel()->GoalText();
    for (char16_t c : goal.GoalWord()) {
        const JellyLetter& look = *game.spawner().Letters().at(static_cast<std::size_t>(c - u'A'));
        goal.CheckOpened(c, look.SharedMesh(), look.SkinnedMaterial(), letter->transform().position(),
                         letter->transform().rotation(), letter->transform().localScale(), nullptr, false);
    }
    ASSERT_TRUE(game.Until([&] { return game.Shown("Canvas/Screens/Win"); }, 0.5f));
    game.Seconds(1.3f);  // the copies have landed
    {
        Shot shot(Capture(game, "win"));
        ASSERT_TRUE(shot.ok());
        EXPECT_GT(shot.Like(game.PixelOf("Canvas/Screens/Win/Cheer"), 40.0f * unit, kYellow, 0.2f), 0.1f) << "AMAZING!";
        EXPECT_GT(shot.Like(game.PixelOf("Canvas/Phrase/Words"), 120.0f * unit, kYellow, 0.25f), 0.01f)
            << "the phrase's word";
        // The finished word stands above the panel, each copy landed on its cell.
        for (std::size_t i = 0; i < goal.CellCount(); ++i) {
            const glm::vec2 cell = Pixel(game, goal.Cell(i)->transform().position());
            EXPECT_GT(cell.y,
                      game.Find("Canvas/Screens/Win/Shade").GetComponent<ui::RectTransform>()->screenRect().max.y)
                << "cell " << i << " above the panel";
            EXPECT_GT(shot.Unlike(cell, 30.0f * unit, SkyAt(shot, cell)), 0.5f) << "opened cell " << i;
        }
    }
    ASSERT_TRUE(game.Until([&] { return game.Shown("Canvas/Screens/Win/Next"); }, 2.5f));
    game.Frames(2);
    {
        Shot shot(Capture(game, "win-next"));
        ASSERT_TRUE(shot.ok());
        EXPECT_GT(shot.Like(game.PixelOf("Canvas/Screens/Win/Next"), 30.0f * unit, kGreen, 0.2f), 0.4f)
            << "the green NEXT";
    }
}

INSTANTIATE_TEST_SUITE_P(Screens, DropVisual, testing::Values(glm::ivec2(540, 960), glm::ivec2(1920, 1080)),
                         [](const auto& size) {
                             return std::to_string(size.param.x) + "x" + std::to_string(size.param.y);
                         });

}  // namespace
}  // namespace jw::game::test
