#include "game/puzzle/UILetter.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace jw::game {

void UILetter::FetchParts() {
    _meshFilter = GetComponent<render::MeshFilter>();
    _meshRenderer = GetComponent<render::MeshRenderer>();
}

void UILetter::OnEnable() { FetchParts(); }

void UILetter::OnDisable() {
    // A pop cut short leaves the cell at its resting size, not part-way.
    if (_popTween.IsActive()) transform().SetLocalScale(_restScale);
    _popTween.Kill();
}

void UILetter::SetLetter(std::shared_ptr<const MeshData> letterMesh) {
    if (!_meshFilter) FetchParts();
    _meshFilter->SetSharedMesh(std::move(letterMesh));
    ChangeOpenedState(false);
}

void UILetter::ChangeOpenedState(bool isOpened) {
    render::MeshRenderer& renderer = *_meshRenderer;
    if (isOpened) {
        if (renderer.enabled()) Pop();
        renderer.SetEnabled(false);
    } else {
        renderer.SetEnabled(true);
        renderer.SetMaterial(_notOpenedMaterial.Shared());
    }
}

void UILetter::Pop() {
    Transform& t = transform();
    // The size it rests at is taken once, so a pop that starts while another runs does not grow it.
    if (!_restScaleKnown) {
        _restScale = t.localScale();
        _restScaleKnown = true;
    }
    _popTween.Kill();
    t.SetLocalScale(_restScale * 1.3f);
    _popTween = tween::Scale(t, _restScale, 0.55f).SetEase(tween::Ease::OutElastic).SetOwner(this);
}

bool UILetter::IsShown() const { return _meshRenderer && _meshRenderer->enabled(); }

std::shared_ptr<const MeshData> UILetter::Mesh() const { return _meshFilter->sharedMesh(); }

}  // namespace jw::game
