#pragma once
// Installs the analytics module into an engine's frame: sending moves on once a frame after the
// game's late updates, and quitting flushes what is queued after every component has had its
// OnApplicationQuit (so a reporter's own quit-time report still leaves in this run).

namespace jw {
class Engine;
}

namespace jw::analytics {

void Install(Engine& engine);

}  // namespace jw::analytics
