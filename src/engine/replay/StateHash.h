#pragma once
// The game state a replay compares, as named parts ("letters", "goal", "progress" …) that the game
// registers; each part feeds what it covers into a Hasher. Parts are hashed in registration order,
// so a recording can name the part that differs.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/replay/Hasher.h"

namespace jw::replay {

class StateHash final : public EngineService {
public:
    using PartFn = std::function<void(Hasher&)>;

    explicit StateHash(Engine&) {}
    static StateHash& Get() { return Engine::Get().Service<StateHash>(); }

    // A part registered again under the same name replaces the first.
    void AddPart(std::string name, PartFn fn);
    std::vector<std::string> PartNames() const;
    // One hash per part, in PartNames() order. A part that throws hashes as its message, so a
    // broken scene still compares.
    std::vector<std::uint64_t> Compute() const;
    // Counts Compute calls: parts that share a look-up over the scene redo it once per call.
    std::uint64_t serial() const { return _serial; }
    // All parts folded into one.
    static std::uint64_t Combine(const std::vector<std::uint64_t>& parts);

private:
    struct Part {
        std::string name;
        PartFn fn;
    };
    std::vector<Part> _parts;
    mutable std::uint64_t _serial = 0;
};

}  // namespace jw::replay
