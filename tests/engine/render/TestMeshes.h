#pragma once
// Meshes for render tests and benches: the engine's generated shapes.

#include "engine/render/Primitives.h"

namespace jw::render::testing {

using render::RoundedBox;

}  // namespace jw::render::testing
