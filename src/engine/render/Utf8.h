#pragma once
// UTF-8 to code points for text layout. Malformed bytes become U+FFFD one byte at a time, so
// no string from a file or the player can stop a label from drawing.

#include <string_view>
#include <vector>

namespace jw::render {

std::vector<char32_t> DecodeUtf8(std::string_view text);

}  // namespace jw::render
