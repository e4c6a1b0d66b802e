// The showcase scene through the real game binary, drawn offscreen: the frame is not blank and
// holds the sky, the floor, the letters' colours and the orange button where they belong.

#include <cstdlib>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>
#include <algorithm>
#include <glm/glm.hpp>

#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#include <stb_image.h>

namespace {

struct Pixels {
    int w = 0, h = 0;
    unsigned char* data = nullptr;
    ~Pixels() { stbi_image_free(data); }
    // (x, y) from the top left, as image files store them.
    glm::vec3 At(float fx, float fy) const {
        const int x = static_cast<int>(fx * static_cast<float>(w - 1));
        const int y = static_cast<int>(fy * static_cast<float>(h - 1));
        const unsigned char* p = data + (y * w + x) * 4;
        return glm::vec3(p[0], p[1], p[2]) / 255.0f;
    }
};

TEST(ShowcaseVisual, DrawsTheSceneItsLettersAndTheUi) {
    const auto dir = std::filesystem::temp_directory_path() / "jellyword-showcase-test";
    std::filesystem::create_directories(dir);
    const auto shot = dir / "showcase.png";
    std::filesystem::remove(shot);
    const std::string command = std::string("SDL_VIDEODRIVER=offscreen '") + JW_GAME_BINARY +
                                "' --scene-file scenes/showcase.json --frames 40 --data-dir '" + dir.string() +
                                "' --screenshot '" + shot.string() + "' 2>/dev/null";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;

    Pixels img;
    img.data = stbi_load(shot.string().c_str(), &img.w, &img.h, nullptr, 4);
    ASSERT_NE(img.data, nullptr);
    EXPECT_EQ(img.w, 540);
    EXPECT_EQ(img.h, 960);

    const glm::vec3 sky = img.At(0.05f, 0.3f);
    EXPECT_GT(sky.b, 0.8f) << "blue sky at the top";
    EXPECT_GT(sky.b, sky.r + 0.2f);
    const glm::vec3 button = img.At(0.5f, 0.895f);
    EXPECT_GT(button.r, 0.9f) << "the orange button near the bottom";
    EXPECT_LT(button.b, 0.4f);

    // Across the letters' rows there are many strongly saturated colours.
    int saturated = 0;
    for (int i = 0; i < 60; ++i) {
        const glm::vec3 c = img.At(0.1f + 0.8f * static_cast<float>(i) / 59.0f, 0.52f);
        const float hi = std::max({c.r, c.g, c.b}), lo = std::min({c.r, c.g, c.b});
        if (hi - lo > 0.45f) ++saturated;
    }
    EXPECT_GT(saturated, 15);
}

}  // namespace
