#pragma once
// The level's goal word as closed 3D letter cells, one per character in word order. A letter made in
// play opens every closed cell of its character: a copy of it flies to each cell with a trail and
// takes the cell's place when it lands. When every cell is open the word raises the win.

#include <deque>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/MeshData.h"
#include "engine/core/Ref.h"
#include "engine/render/Material.h"
#include "engine/tween/Tween.h"

namespace jw::game {

class UILetter;

class LevelGoalText final : public Component {
    JW_COMPONENT(LevelGoalText)
public:
    using CharArray = std::u16string;

    void InitWord(const CharArray& word);
    // isFast: the cells open at once, with no flight and no sound (letters placed in the level).
    void CheckOpened(char16_t letter, std::shared_ptr<const MeshData> mesh, std::shared_ptr<render::Material> material,
                     const glm::vec3& spawnPoint, const glm::quat& rotation, const glm::vec3& scale, GameObject* trail,
                     bool isFast);
    void ClearEffectLetters();

    const CharArray& GoalWord() const { return _goalWord; }
    bool IsOpened(std::size_t i) const { return _isOpenedChars.at(i) != 0; }
    UILetter* Cell(std::size_t i) const;
    std::size_t CellCount() const { return _letters.size(); }
    const std::vector<Ref<GameObject>>& EffectLetters() const { return _effectLetters; }
    std::size_t FlightsInAir() const { return _openIDQueue.size(); }

    void Reflect(FieldVisitor& v) override;

private:
    void InitLettersMesh();
    void RenderWord();
    void Land();

    Ref<UILetter> _letterTemplate;
    float _sizeMultiplier = 1.0f;
    float _letterMoveDuration = 1.0f;
    std::deque<int> _openIDQueue;
    std::vector<char> _isOpenedChars;
    CharArray _goalWord;
    std::vector<Ref<UILetter>> _letters;
    std::vector<Ref<GameObject>> _effectLetters;
    std::vector<std::shared_ptr<const MeshData>> _lettersMesh;
    tween::TweenHandle _moveTween;
    tween::TweenHandle _rotateTween;
    tween::TweenHandle _scaleTween;
};

}  // namespace jw::game
