// The parameters of one analytics event: names in the order they were first set, each holding a string,
// a 32-bit integer or a null string.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace jw::analytics {

using ParamValue = std::variant<std::nullptr_t, std::string, std::int32_t>;

class EventParams {
public:
    using Item = std::pair<std::string, ParamValue>;

    // Setting a name again replaces its value where it stands, as a dictionary would.
    EventParams& Set(std::string_view name, std::int32_t value);
    EventParams& Set(std::string_view name, std::string value);
    EventParams& Set(std::string_view name, const char* value);  // nullptr is the null string
    EventParams& Set(std::string_view name, std::nullptr_t);
    EventParams& Set(std::string_view name, bool) = delete;  // say 0 or 1, or a string

    const std::vector<Item>& Items() const { return _items; }
    const ParamValue* Find(std::string_view name) const;
    bool Empty() const { return _items.empty(); }
    size_t Size() const { return _items.size(); }

    bool operator==(const EventParams&) const = default;

private:
    EventParams& Put(std::string_view name, ParamValue value);

    std::vector<Item> _items;
};

}  // namespace jw::analytics
