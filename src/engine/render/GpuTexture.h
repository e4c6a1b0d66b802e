#pragma once
// One GL 2D texture, RGBA8 or single-channel (font atlases), with linear or nearest filtering.

namespace jw::render {

class GpuTexture {
public:
    enum class Format { Rgba8, R8 };

    GpuTexture() = default;
    ~GpuTexture();
    GpuTexture(const GpuTexture&) = delete;
    GpuTexture& operator=(const GpuTexture&) = delete;

    void Upload(int width, int height, Format format, const void* pixels, bool smooth, bool mipmaps);
    void Bind(int unit) const;
    bool valid() const { return _id != 0; }
    int width() const { return _width; }
    int height() const { return _height; }

private:
    unsigned int _id = 0;
    int _width = 0;
    int _height = 0;
};

}  // namespace jw::render
