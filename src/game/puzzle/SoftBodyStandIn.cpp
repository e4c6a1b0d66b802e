#include "game/puzzle/SoftBodyStandIn.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/glyphs/GlyphLibrary.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/softbody/SoftBodyModule.h"
#include "game/puzzle/LetterAssets.h"

namespace jw::game {

void StandInSolver::Awake() { SoftBodySolver::Awake(); }

void StandInSoftBody::OnEnable() {
    if (!blueprint()) {
        const auto* skinned = GetComponent<render::SkinnedMeshRenderer>();
        const MeshData* mesh = skinned ? skinned->sharedMesh().get() : nullptr;
        const glyphs::GlyphLibrary& library = LetterAssets::Library();
        for (char c : glyphs::GlyphLibrary::Characters())
            if (mesh && library.Has(c) && library.Mesh(c).get() == mesh) SetBlueprint(library.Blueprint(c));
    }
    // A blueprint set while enabling already puts the body in; entering twice would leave a copy of
    // its particles behind when it is next disabled.
    if (!inSolver()) SoftBodyActor::OnEnable();
}

}  // namespace jw::game
