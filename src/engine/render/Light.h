#pragma once
// The scene's one directional light, shining along its object's +z, with the ambient that fills
// the shadowed side and the way shadows are laid. A scene without one gets LightSetup's defaults.

#include "engine/core/Component.h"
#include "engine/render/ViewSetup.h"

namespace jw::render {

class Light final : public Component {
    JW_COMPONENT(Light)

public:
    // Everything but the direction, which comes from the transform.
    LightSetup& settings() { return _setup; }
    LightSetup Setup() const;

    void Reflect(FieldVisitor& v) override;

private:
    LightSetup _setup;
};

}  // namespace jw::render
