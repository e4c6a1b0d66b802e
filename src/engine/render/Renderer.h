#pragma once
// The base of every component that puts something on screen (mesh, skinned mesh, line, particles,
// text). Disabling it hides the thing and keeps its state; `GetComponent<render::Renderer>()`
// finds whichever kind an object has.

#include "engine/core/Component.h"
#include "engine/render/CollectContext.h"

namespace jw::render {

class Renderer : public Component {
public:
    static constexpr const char* kTypeName = "Renderer";

    // Adds this frame's draws. Called by the render system for live renderers only.
    virtual void Collect(CollectContext& context) = 0;

    bool castShadows() const { return _castShadows; }
    void SetCastShadows(bool cast) { _castShadows = cast; }
    bool receiveShadows() const { return _receiveShadows; }
    void SetReceiveShadows(bool receive) { _receiveShadows = receive; }

    void Reflect(FieldVisitor& v) override;

protected:
    bool _castShadows = true;
    bool _receiveShadows = true;
};

}  // namespace jw::render
