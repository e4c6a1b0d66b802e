#pragma once
// Reading JSON text for the loader: a nesting limit so that a hostile file cannot run the stack
// out later (printing, destroying), a refusal of keys given twice in one object (the second would
// silently win), and short descriptions of values for error messages.

#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace jw::assets {

using Json = nlohmann::json;

class JsonDocument {
public:
    static constexpr int kMaxDepth = 256;

    // Throws LoadError naming `file` on bad syntax, too deep a nesting or a duplicated key.
    static Json Parse(std::string_view text, const std::string& file);
    // "12", "\"text\"", "an object", "[1,2]": what the file held, kept short.
    static std::string Describe(const Json& value);
    // Text of a file up to a size cap; throws LoadError when it is missing, unreadable or too big.
    static std::string ReadFile(const std::string& path, const std::string& file);
};

}  // namespace jw::assets
