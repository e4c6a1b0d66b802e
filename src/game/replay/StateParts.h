#pragma once
// The game's state as a replay compares it, in parts a mismatch is reported by: the letters (grade,
// place and every soft-body particle), the merges, the goal word's cells, the moves, the wallet,
// the stored progress, and which scene is up.

namespace jw {
class Engine;
}

namespace jw::game {

void RegisterStateParts(Engine& engine);

}  // namespace jw::game
