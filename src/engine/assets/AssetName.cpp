/*
 * Splits a reference such as "asset:mesh/a/b" into kind "mesh" and name "a/b".
 */
#include "engine/assets/AssetName.h"

namespace jw::assets {

std::optional<AssetName> AssetName::Parse(std::string_view text) {
    if (!HasPrefix(text)) return std::nullopt;
    text.remove_prefix(kPrefix.size());
    const std::size_t slash = text.find('/');
    // After the prefix, "/a" has no kind (slash 0) and "mesh/" no name (4 + 1 equals 5).
    if (slash == std::string_view::npos || slash == 0 || slash + 1 == text.size()) return std::nullopt;
    return AssetName{std::string(text.substr(0, slash)), std::string(text.substr(slash + 1))};
}

}  // namespace jw::assets
