#pragma once
// What a renderer component needs while it adds itself to the frame: the list it adds to, the
// camera it is seen from and the font labels fall back to.

#include "engine/render/RenderList.h"
#include "engine/render/ViewSetup.h"

namespace jw::render {

struct CollectContext {
    RenderList& list;
    const CameraView& camera;
    Font* defaultFont = nullptr;
};

}  // namespace jw::render
