// The menu through the real game binary, drawn offscreen: the first scene is the menu with its
// orange first card, the switches' pictures sit in their light circles, and a covered top edge
// moves the coin pill down by exactly what it covers.

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>
#include <glm/glm.hpp>

#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#include <stb_image.h>

namespace {

struct Pixels {
    int w = 0, h = 0;
    unsigned char* data = nullptr;
    ~Pixels() { stbi_image_free(data); }
    // Pixels from the top left, as image files store them.
    glm::vec3 At(int x, int y) const {
        const unsigned char* p = data + (std::clamp(y, 0, h - 1) * w + std::clamp(x, 0, w - 1)) * 4;
        return glm::vec3(p[0], p[1], p[2]) / 255.0f;
    }
};

void Shoot(const std::string& name, const std::string& extra, Pixels& img) {
    const auto dir = std::filesystem::temp_directory_path() / "jellyword-menu-test";
    std::filesystem::create_directories(dir);
    const auto shot = dir / (name + ".png");
    std::filesystem::remove(shot);
    const std::string command = std::string("SDL_VIDEODRIVER=offscreen '") + JW_GAME_BINARY +
                                "' --frames 40 --data-dir '" + (dir / name).string() + "' --screenshot '" +
                                shot.string() + "' " + extra + " 2>/dev/null";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    img.data = stbi_load(shot.string().c_str(), &img.w, &img.h, nullptr, 4);
    ASSERT_NE(img.data, nullptr);
    ASSERT_EQ(img.w, 540);
    ASSERT_EQ(img.h, 960);
}

// The dark coin pill's first row from the top, down the given column.
int PillTop(const Pixels& img, int x) {
    for (int y = 0; y < img.h / 3; ++y)
        if (img.At(x, y).g < 0.3f && img.At(x, y).b < 0.8f) return y;
    return -1;
}

TEST(MenuVisual, TheFirstSceneIsTheMenuAndItsPanelsKeepToTheSafeArea) {
    Pixels full;
    Shoot("full", "", full);
    const glm::vec3 card = full.At(270, 435);
    EXPECT_GT(card.r, 0.9f) << "the orange first card";
    EXPECT_LT(card.b, 0.4f);
    // The sound switch: a white picture inside a lighter circle on the pink ground.
    const glm::vec3 icon = full.At(44, 910), ring = full.At(72, 888), ground = full.At(270, 940);
    EXPECT_GT(std::min({icon.r, icon.g, icon.b}), 0.95f);
    EXPECT_GT(ring.g, ground.g + 0.03f);

    Pixels covered;
    Shoot("covered", "--safe-area 0,0,540,900", covered);
    const int top = PillTop(full, 470), shifted = PillTop(covered, 470);
    ASSERT_GE(top, 0);
    EXPECT_NEAR(shifted - top, 60, 2) << "the 60 covered pixels push the pill down";
}

}  // namespace
