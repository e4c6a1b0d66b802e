#pragma once
// Reads back the frame just drawn and writes it as a PNG. Called after the frame's last pass and
// before the buffers are swapped (the back buffer holds the frame until then).

#include <cstdint>
#include <string>
#include <vector>

namespace jw::render {

struct Image {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;  // rows bottom-up, as GL reads them

    // Pixel (x, y) with the origin at the bottom left; out of range reads as transparent black.
    std::uint32_t At(int x, int y) const;
};

class Screenshot {
public:
    // The current read framebuffer's colour, `width` x `height` from the bottom-left corner.
    static Image ReadBack(int width, int height);
    // Writes top row first, as image files expect. False with a reason naming the file.
    static bool WritePng(const Image& image, const std::string& path, std::string* error = nullptr);
};

}  // namespace jw::render
