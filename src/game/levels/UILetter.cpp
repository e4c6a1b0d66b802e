#include "game/levels/UILetter.h"

#include "engine/core/GameObject.h"

namespace jw::game {

void UILetter::FetchParts() {
    CellLook* look = GetComponent<CellLook>();
    if (!look) look = gameObject().AddComponent<CellLook>();
    _meshFilter = look;
    _meshRenderer = look;
}

void UILetter::OnEnable() { FetchParts(); }

void UILetter::SetLetter(std::shared_ptr<const MeshData> letterMesh) {
    if (!_meshFilter) FetchParts();
    _meshFilter->mesh = std::move(letterMesh);
    ChangeOpenedState(false);
}

void UILetter::ChangeOpenedState(bool isOpened) {
    CellLook& renderer = *_meshRenderer;
    if (isOpened) {
        renderer.SetEnabled(false);
    } else {
        renderer.SetEnabled(true);
        renderer.material = _notOpenedMaterial.Shared();
    }
}

bool UILetter::IsShown() const { return _meshRenderer && _meshRenderer->enabled(); }

const std::shared_ptr<const MeshData>& UILetter::Mesh() const { return _meshFilter->mesh; }

}  // namespace jw::game
