#pragma once
// Adapter until the render module's mesh filter and mesh renderer land: the mesh, the material and
// the shown flag of a goal cell or a flying letter copy, kept on its object. Swapped for the real
// renderer components as soon as they exist.

#include <memory>

#include "engine/core/Component.h"
#include "engine/core/MeshData.h"
#include "engine/render/Material.h"

namespace jw::game {

class CellLook final : public Component {
    JW_COMPONENT(CellLook)
public:
    std::shared_ptr<const MeshData> mesh;
    std::shared_ptr<render::Material> material;
};

}  // namespace jw::game
