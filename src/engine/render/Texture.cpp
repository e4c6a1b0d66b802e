/*
 * Turns an image file or a raw pixel vector into a Texture. Load decodes with stb_image and hands
 * its pixels to FromPixels, which checks the size before filling in the object.
 */
#include "engine/render/Texture.h"

#include <cstring>

#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_FAILURE_USERMSG
#include <stb_image.h>

namespace jw::render {

std::shared_ptr<Texture> Texture::Load(const std::string& path, std::string* error) {
    int w = 0, h = 0, channels = 0;
    stbi_set_flip_vertically_on_load(1);  // GL's rows run bottom-up
    // The final 4 makes stb expand to RGBA whatever the file holds, so the size sums below use 4,
    // not channels.
    unsigned char* data = stbi_load(path.c_str(), &w, &h, &channels, 4);
    if (!data) {
        if (error) *error = path + ": not a readable image (" + stbi_failure_reason() + ")";
        return nullptr;
    }
    std::vector<std::uint8_t> pixels(data, data + static_cast<std::size_t>(w) * h * 4);
    stbi_image_free(data);
    return FromPixels(path, w, h, std::move(pixels));
}

std::shared_ptr<Texture> Texture::FromPixels(std::string name, int width, int height, std::vector<std::uint8_t> rgba) {
    // The cast widens the product before it can overflow int. A 2 by 3 image must bring exactly 24
    // bytes.
    if (width <= 0 || height <= 0 || rgba.size() != static_cast<std::size_t>(width) * height * 4) return nullptr;
    auto texture = std::make_shared<Texture>();
    texture->_name = std::move(name);
    texture->_width = width;
    texture->_height = height;
    texture->_pixels = std::move(rgba);
    return texture;
}

}  // namespace jw::render
