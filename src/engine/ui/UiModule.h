#pragma once
// Installs the UI module into an engine: its components for scene files, and its drawing over the
// world, into the renderer's 2D pass.

namespace jw {
class Engine;
}

namespace jw::ui {

void Install(Engine& engine);

}  // namespace jw::ui
