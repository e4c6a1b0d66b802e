#pragma once
// An RGBA8 image on the CPU: a UI sprite or any other picture the renderer samples. Shared
// read-only as an asset; the renderer keeps the GPU copy and refreshes it when the version moves.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/Serial.h"

namespace jw::render {

class Texture {
public:
    static constexpr const char* kAssetKind = "texture";

    // Reads a PNG/JPEG/TGA/BMP file. On failure returns nullptr and, when asked, says why and
    // which file.
    static std::shared_ptr<Texture> Load(const std::string& path, std::string* error = nullptr);
    // Rows bottom-up, 4 bytes a pixel; a pixel vector of the wrong size is refused.
    static std::shared_ptr<Texture> FromPixels(std::string name, int width, int height, std::vector<std::uint8_t> rgba);

    const std::string& name() const { return _name; }
    int width() const { return _width; }
    int height() const { return _height; }
    const std::vector<std::uint8_t>& pixels() const { return _pixels; }
    bool smooth() const { return _smooth; }
    void SetSmooth(bool smooth) {
        _smooth = smooth;
        ++_version;
    }

    std::uint64_t serial() const { return _serial; }
    std::uint64_t version() const { return _version; }

private:
    std::string _name;
    int _width = 0;
    int _height = 0;
    std::vector<std::uint8_t> _pixels;
    bool _smooth = true;
    std::uint64_t _serial = NextSerial();
    std::uint64_t _version = 1;
};

}  // namespace jw::render
