/*
 * Keeps parameters in a vector searched from the front, so names stay unique and in order; all
 * setters go through Put.
 */
#include "engine/analytics/EventParams.h"

namespace jw::analytics {

EventParams& EventParams::Put(std::string_view name, ParamValue value) {
    for (auto& item : _items) {
        if (item.first == name) {
            item.second = std::move(value);
            return *this;
        }
    }
    _items.emplace_back(std::string(name), std::move(value));
    return *this;
}

EventParams& EventParams::Set(std::string_view name, std::int32_t value) { return Put(name, value); }
EventParams& EventParams::Set(std::string_view name, std::string value) { return Put(name, std::move(value)); }
EventParams& EventParams::Set(std::string_view name, std::nullptr_t) { return Put(name, nullptr); }

EventParams& EventParams::Set(std::string_view name, const char* value) {
    // Building a std::string from a null pointer is undefined, so null is stored as the null
    // alternative.
    if (value == nullptr) return Put(name, nullptr);
    return Put(name, std::string(value));
}

// The pointer refers into the vector, so a later Set that adds a name may invalidate it.
const ParamValue* EventParams::Find(std::string_view name) const {
    for (const auto& item : _items)
        if (item.first == name) return &item.second;
    return nullptr;
}

}  // namespace jw::analytics
