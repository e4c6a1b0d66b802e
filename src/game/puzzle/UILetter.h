#pragma once
// One cell of the goal word: shows its letter's shape in the closed-cell material until the letter
// is opened, then hides so the landed copy takes its place, and the cell's tile pops: it jumps a
// third bigger and wobbles back to its size.

#include <memory>

#include "engine/core/AssetRef.h"
#include "engine/core/Component.h"
#include "engine/core/MeshData.h"
#include "engine/core/Ref.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/tween/Tween.h"

namespace jw::game {

class UILetter final : public Component {
    JW_COMPONENT(UILetter)
public:
    void SetLetter(std::shared_ptr<const MeshData> letterMesh);
    // true hides the cell's mesh; false shows it closed.
    void ChangeOpenedState(bool isOpened);

    bool IsShown() const;
    std::shared_ptr<const MeshData> Mesh() const;

    void OnEnable() override;
    void OnDisable() override;
    void Reflect(FieldVisitor& v) override { v.Field("_notOpenedMaterial", _notOpenedMaterial); }

private:
    void FetchParts();

    void Pop();

    AssetRef<render::Material> _notOpenedMaterial;
    glm::vec3 _restScale{1.0f};
    bool _restScaleKnown = false;
    tween::TweenHandle _popTween;
    Ref<render::MeshFilter> _meshFilter;
    Ref<render::MeshRenderer> _meshRenderer;
};

}  // namespace jw::game
