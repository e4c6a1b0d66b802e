#pragma once
// Shared read-only data by kind and name: meshes, particle blueprints, sound clips, materials.
// Modules register what they have built, or a provider that builds an asset of its kind the first
// time someone asks for it (glyph meshes, synthesized clips); either way every user gets the same
// pointer, so "same mesh" is a pointer comparison.

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/Engine.h"

namespace jw::assets {

class AssetRegistry final : public EngineService {
public:
    // Builds the asset `name` of one kind, or returns nullptr when there is no such asset. May throw;
    // the loader reports the exception against the field that asked.
    using Provider = std::function<std::shared_ptr<void>(const std::string& name)>;

    explicit AssetRegistry(Engine&) {}
    static AssetRegistry& Get() { return Engine::Get().Service<AssetRegistry>(); }

    // Kind is T::kAssetKind. A later registration under the same name replaces the earlier one.
    template <class T> void Register(const std::string& name, std::shared_ptr<T> asset) {
        using Plain = std::remove_const_t<T>;
        RegisterRaw(Plain::kAssetKind, name, std::const_pointer_cast<Plain>(std::move(asset)));
    }
    void RegisterRaw(const std::string& kind, const std::string& name, std::shared_ptr<void> asset);
    // One provider per kind; a later one replaces the earlier. Already built assets stay.
    void RegisterProvider(const std::string& kind, Provider provider);

    // The asset, built by the kind's provider on first use; nullptr when unknown.
    template <class T> std::shared_ptr<T> Find(const std::string& name) {
        using Plain = std::remove_const_t<T>;
        return std::static_pointer_cast<T>(FindRaw(Plain::kAssetKind, name));
    }
    std::shared_ptr<void> FindRaw(const std::string& kind, const std::string& name);

    // Registered or already built, without asking a provider.
    bool Has(const std::string& kind, const std::string& name) const;
    // Names of every registered or built asset of a kind, sorted.
    std::vector<std::string> Names(const std::string& kind) const;
    // The name under which `asset` is known, or empty (for the debug printer).
    std::string NameOf(const std::string& kind, const void* asset) const;

private:
    std::map<std::pair<std::string, std::string>, std::shared_ptr<void>> _assets;
    std::map<std::string, Provider> _providers;
};

}  // namespace jw::assets
