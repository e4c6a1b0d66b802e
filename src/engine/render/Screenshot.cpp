/*
 * Copies the current frame from GL into memory and writes such a copy as a PNG. Images keep GL's
 * row order, with row 0 at the bottom, and are flipped only when written.
 */
#include "engine/render/Screenshot.h"

#include <epoxy/gl.h>

#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>

namespace jw::render {

// Packs a pixel as 0xRRGGBBAA, so opaque red is 0xff0000ff. Coordinates outside the image give 0.
// At width 4, pixel (1, 2) starts at byte (2 * 4 + 1) * 4 = 36.
std::uint32_t Image::At(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) return 0;
    const std::size_t i = (static_cast<std::size_t>(y) * width + x) * 4;
    return (static_cast<std::uint32_t>(rgba[i]) << 24) | (static_cast<std::uint32_t>(rgba[i + 1]) << 16) |
           (static_cast<std::uint32_t>(rgba[i + 2]) << 8) | rgba[i + 3];
}

Image Screenshot::ReadBack(int width, int height) {
    Image image;
    if (width <= 0 || height <= 0) return image;
    image.width = width;
    image.height = height;
    image.rgba.resize(static_cast<std::size_t>(width) * height * 4);
    GLint draw = 0;
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &draw);
    // Reads from whichever framebuffer is being drawn to, since GL tracks the two bindings
    // separately. The read binding stays changed afterwards.
    glBindFramebuffer(GL_READ_FRAMEBUFFER, static_cast<GLuint>(draw));
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, image.rgba.data());
    // The frame is opaque whatever blending left in its alpha channel.
    for (std::size_t i = 3; i < image.rgba.size(); i += 4) image.rgba[i] = 255;
    return image;
}

bool Screenshot::WritePng(const Image& image, const std::string& path, std::string* error) {
    // The size check keeps the PNG writer from reading past the end of a buffer that does not
    // match its dimensions.
    if (image.width <= 0 || image.height <= 0 ||
        image.rgba.size() != static_cast<std::size_t>(image.width) * image.height * 4) {
        if (error) *error = path + ": nothing to write (no frame was drawn)";
        return false;
    }
    // Image rows are bottom-up; PNG rows run top-down.
    stbi_flip_vertically_on_write(1);
    if (!stbi_write_png(path.c_str(), image.width, image.height, 4, image.rgba.data(), image.width * 4)) {
        if (error) *error = path + ": cannot be written";
        return false;
    }
    return true;
}

}  // namespace jw::render
