/*
 * Shows one letter mesh while its cell is closed and hides it once opened. SetLetter swaps the
 * mesh and always returns the letter to the closed state, so an opened state must be applied after
 * it.
 */
#include "game/levels/UILetter.h"

#include "engine/core/GameObject.h"

namespace jw::game {

void UILetter::FetchParts() {
    _meshFilter = GetComponent<render::MeshFilter>();
    _meshRenderer = GetComponent<render::MeshRenderer>();
}

void UILetter::OnEnable() { FetchParts(); }

void UILetter::SetLetter(std::shared_ptr<const MeshData> letterMesh) {
    // SetLetter may run before OnEnable has fetched the parts.
    if (!_meshFilter) FetchParts();
    _meshFilter->SetSharedMesh(std::move(letterMesh));
    ChangeOpenedState(false);
}

void UILetter::ChangeOpenedState(bool isOpened) {
    render::MeshRenderer& renderer = *_meshRenderer;
    if (isOpened) {
        renderer.SetEnabled(false);
    } else {
        renderer.SetEnabled(true);
        renderer.SetMaterial(_notOpenedMaterial.Shared());
    }
}

// False as well while no renderer has been fetched.
bool UILetter::IsShown() const { return _meshRenderer && _meshRenderer->enabled(); }

std::shared_ptr<const MeshData> UILetter::Mesh() const { return _meshFilter->sharedMesh(); }

}  // namespace jw::game
