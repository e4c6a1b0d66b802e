#pragma once
// Actions that change the game without going through the input module, by tools that drive it (the
// bot's jump to the next level after a loss sets the stored progress and loads the scene). Run
// through here, they are recorded with the frame they ran in, and a replay runs them again at the
// same point of the same frame, so such a session still replays exactly. The game registers the
// handlers by name; the arguments are plain integers.

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/core/Engine.h"

namespace jw::replay {

struct Command {
    std::string name;
    std::vector<std::int32_t> args;

    friend bool operator==(const Command&, const Command&) = default;
};

// Tools run their commands from this frame phase and order (after LateUpdate, where the bot
// answers), and a replay runs recorded ones there too.
constexpr int kCommandOrder = 1000;

class Commands final : public EngineService {
public:
    using Handler = std::function<void(const std::vector<std::int32_t>& args)>;
    using Listener = std::function<void(const Command&)>;

    explicit Commands(Engine&) {}
    static Commands& Get() { return Engine::Get().Service<Commands>(); }

    void Register(const std::string& name, Handler handler) { _handlers[name] = std::move(handler); }
    bool Has(const std::string& name) const { return _handlers.count(name) != 0; }
    // Tells the listener, then runs the handler. Throws std::out_of_range for a name no one registered.
    void Run(const Command& command);
    void SetListener(Listener listener) { _listener = std::move(listener); }

private:
    std::map<std::string, Handler> _handlers;
    Listener _listener;
};

}  // namespace jw::replay
