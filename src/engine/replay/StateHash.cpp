/*
 * Keeps the named parts in a list and runs each one's function on a fresh Hasher, so that a
 * difference can be traced to one part.
 */
#include "engine/replay/StateHash.h"

#include <algorithm>
#include <exception>

namespace jw::replay {

void StateHash::AddPart(std::string name, PartFn fn) {
    auto it = std::find_if(_parts.begin(), _parts.end(), [&](const Part& p) { return p.name == name; });
    // Replaced in place, so the part keeps its index and the order of PartNames and Compute holds.
    if (it != _parts.end()) it->fn = std::move(fn);
    else _parts.push_back({std::move(name), std::move(fn)});
}

std::vector<std::string> StateHash::PartNames() const {
    std::vector<std::string> names;
    for (const Part& p : _parts) names.push_back(p.name);
    return names;
}

std::vector<std::uint64_t> StateHash::Compute() const {
    // Raised before the parts run, so a part that reads serial() sees this call's number.
    ++_serial;
    std::vector<std::uint64_t> out;
    out.reserve(_parts.size());
    for (const Part& p : _parts) {
        Hasher h;
        try {
            p.fn(h);
        } catch (const std::exception& e) { h.Add(std::string_view(e.what())); }
        out.push_back(h.value());
    }
    return out;
}

std::uint64_t StateHash::Combine(const std::vector<std::uint64_t>& parts) {
    Hasher h;
    for (std::uint64_t p : parts) h.Add(p);
    return h.value();
}

}  // namespace jw::replay
