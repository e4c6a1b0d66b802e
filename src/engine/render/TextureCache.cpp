/*
 * Keeps one GpuTexture per serial number, shared by textures and font atlases in the same map. Get
 * uploads when the entry is new or its version differs, and stamps it with the current frame;
 * EndFrame drops entries by that stamp and then advances the frame. A returned pointer lasts until
 * its entry is erased.
 */
#include "engine/render/TextureCache.h"

#include "engine/render/Font.h"
#include "engine/render/Texture.h"

namespace jw::render {

const GpuTexture* TextureCache::Get(const Texture& texture) {
    // First use creates an empty entry here, and its null gpu forces the upload.
    Entry& e = _entries[texture.serial()];
    if (!e.gpu || e.version != texture.version()) {
        if (!e.gpu) e.gpu = std::make_unique<GpuTexture>();
        e.gpu->Upload(texture.width(), texture.height(), GpuTexture::Format::Rgba8, texture.pixels().data(),
                      texture.smooth(), texture.smooth());
        e.version = texture.version();
    }
    e.lastUsed = _frame;
    return e.gpu.get();
}

const GpuTexture* TextureCache::Get(const Font& font) {
    Entry& e = _entries[font.serial()];
    if (!e.gpu || e.version != font.atlasVersion()) {
        if (!e.gpu) e.gpu = std::make_unique<GpuTexture>();
        // No mipmaps: the distance field is resolved per pixel and stays sharp when minified.
        e.gpu->Upload(font.atlasWidth(), font.atlasHeight(), GpuTexture::Format::R8, font.atlasPixels().data(), true,
                      false);
        e.version = font.atlasVersion();
    }
    e.lastUsed = _frame;
    return e.gpu.get();
}

void TextureCache::EndFrame(std::uint64_t idleFrames) {
    for (auto it = _entries.begin(); it != _entries.end();) {
        // An entry used this frame has age 0; with idleFrames at 300 it goes at age 301.
        if (_frame - it->second.lastUsed > idleFrames) it = _entries.erase(it);
        else ++it;
    }
    ++_frame;
}

}  // namespace jw::render
