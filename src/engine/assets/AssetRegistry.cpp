/*
 * Keeps assets in a map ordered by kind and name, and fills gaps on demand. FindRaw looks in the
 * map first, then asks the kind's provider and stores what it made, so later lookups return the
 * same pointer. Names and NameOf see only what is in the map and never trigger a build.
 */
#include "engine/assets/AssetRegistry.h"

#include <stdexcept>

namespace jw::assets {

void AssetRegistry::RegisterRaw(const std::string& kind, const std::string& name, std::shared_ptr<void> asset) {
    if (kind.empty() || name.empty()) throw std::invalid_argument("an asset needs a kind and a name");
    if (!asset) throw std::invalid_argument("asset '" + kind + "/" + name + "' registered without data");
    // Replacing changes later lookups only; whoever holds the earlier pointer keeps that asset
    // alive.
    _assets[{kind, name}] = std::move(asset);
}

void AssetRegistry::RegisterProvider(const std::string& kind, Provider provider) {
    if (!provider) throw std::invalid_argument("provider for '" + kind + "' is empty");
    _providers[kind] = std::move(provider);
}

std::shared_ptr<void> AssetRegistry::FindRaw(const std::string& kind, const std::string& name) {
    auto key = std::make_pair(kind, name);
    if (auto it = _assets.find(key); it != _assets.end()) return it->second;
    auto provider = _providers.find(kind);
    if (provider == _providers.end()) return nullptr;
    // Copy the provider: building an asset may register others, even another provider.
    const Provider build = provider->second;
    std::shared_ptr<void> made = build(name);
    // A null result is not stored, so the provider is asked again at the next lookup of this name.
    if (!made) return nullptr;
    // If building registered the same name on the way, the registered one stays: one pointer each.
    return _assets.emplace(std::move(key), std::move(made)).first->second;
}

bool AssetRegistry::Has(const std::string& kind, const std::string& name) const {
    return _assets.count({kind, name}) != 0;
}

std::vector<std::string> AssetRegistry::Names(const std::string& kind) const {
    std::vector<std::string> names;
    // Registered names are not empty, so the pair with an empty name sorts ahead of them and the
    // walk starts at the kind's first asset.
    for (auto it = _assets.lower_bound({kind, std::string()}); it != _assets.end() && it->first.first == kind; ++it)
        names.push_back(it->first.second);
    return names;
}

std::string AssetRegistry::NameOf(const std::string& kind, const void* asset) const {
    for (auto it = _assets.lower_bound({kind, std::string()}); it != _assets.end() && it->first.first == kind; ++it)
        if (it->second.get() == asset) return it->first.second;
    return {};
}

}  // namespace jw::assets
