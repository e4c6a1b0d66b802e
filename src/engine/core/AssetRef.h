#pragma once
// AssetRef<T>: a field that names shared read-only data ("asset:kind/name" in scene files) and holds
// it once resolved. T declares its kind as `static constexpr const char* kAssetKind`. The pointer is
// shared with every other user of the asset, so identity comparisons tell whether two fields name
// the same mesh or clip.

#include <memory>
#include <string>
#include <type_traits>

namespace jw {

template <class T> class AssetRef {
public:
    AssetRef() = default;
    AssetRef(std::string name, std::shared_ptr<T> asset) : _name(std::move(name)), _asset(Erase(std::move(asset))) {}
    explicit AssetRef(std::shared_ptr<T> asset) : _asset(Erase(std::move(asset))) {}

    T* Get() const { return static_cast<T*>(_asset.get()); }
    std::shared_ptr<T> Shared() const { return std::static_pointer_cast<T>(_asset); }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return _asset != nullptr; }
    const std::string& name() const { return _name; }

    friend bool operator==(const AssetRef& a, const AssetRef& b) { return a._asset == b._asset; }

    // Reflection works on the type-erased parts; the kind string keeps them type-safe.
    std::string& NameSlot() { return _name; }
    std::shared_ptr<void>& AssetSlot() { return _asset; }

private:
    // Const assets (shared read-only data) are held the same way as mutable ones.
    static std::shared_ptr<void> Erase(std::shared_ptr<T> asset) {
        return std::const_pointer_cast<std::remove_const_t<T>>(std::move(asset));
    }

    std::string _name;
    std::shared_ptr<void> _asset;
};

}  // namespace jw
