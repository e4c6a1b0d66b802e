#pragma once
// "asset:kind/name", the way scene files name shared data. The kind runs to the first '/', the
// name is everything after it and may hold more slashes ("asset:template/letters/A").

#include <optional>
#include <string>
#include <string_view>

namespace jw::assets {

struct AssetName {
    static constexpr std::string_view kPrefix = "asset:";

    std::string kind;
    std::string name;

    // Nothing unless `text` starts with "asset:" and has a non-empty kind and name.
    static std::optional<AssetName> Parse(std::string_view text);
    static bool HasPrefix(std::string_view text) { return text.substr(0, kPrefix.size()) == kPrefix; }
    std::string ToString() const { return std::string(kPrefix) + kind + "/" + name; }
};

}  // namespace jw::assets
