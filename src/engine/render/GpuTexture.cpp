/*
 * Owns one GL texture name through its whole life. The first upload generates the name and later
 * ones reuse it, so new pixels or a new size keep the same id, and the destructor deletes it.
 */
#include "engine/render/GpuTexture.h"

#include <epoxy/gl.h>

namespace jw::render {

GpuTexture::~GpuTexture() {
    if (_id) glDeleteTextures(1, &_id);
}

void GpuTexture::Upload(int width, int height, Format format, const void* pixels, bool smooth, bool mipmaps) {
    if (!_id) glGenTextures(1, &_id);
    glBindTexture(GL_TEXTURE_2D, _id);
    // Rows arrive tightly packed. Under GL's default alignment of 4, a 5-pixel-wide R8 row would
    // be read as 8 bytes and the image would skew.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    if (format == Format::R8) {
        glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, width, height, 0, GL_RED, GL_UNSIGNED_BYTE, pixels);
    } else {
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
    }
    if (mipmaps) glGenerateMipmap(GL_TEXTURE_2D);
    // A mipmap filter without mipmap levels would leave the texture incomplete, so it is chosen
    // only when they were generated.
    const GLint minFilter = smooth ? (mipmaps ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR) : GL_NEAREST;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, minFilter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, smooth ? GL_LINEAR : GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    _width = width;
    _height = height;
}

void GpuTexture::Bind(int unit) const {
    glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(unit));
    glBindTexture(GL_TEXTURE_2D, _id);
}

}  // namespace jw::render
