/*
 * Dispatches a command by name; an unregistered name throws before the listener hears of it, so it
 * is not recorded.
 */
#include "engine/replay/Commands.h"

#include <stdexcept>

namespace jw::replay {

void Commands::Run(const Command& command) {
    const auto it = _handlers.find(command.name);
    if (it == _handlers.end()) throw std::out_of_range("no command '" + command.name + "'");
    if (_listener) _listener(command);
    it->second(command.args);
}

}  // namespace jw::replay
