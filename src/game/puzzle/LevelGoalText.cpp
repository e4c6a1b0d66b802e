/*
 * Builds the cells of the goal word and opens them as letters of the same character turn up.
 * _goalWord, _letters and _isOpenedChars share one index per character, while _lettersMesh is
 * indexed by grade. InitWord must run first; CheckOpened then opens matching cells, at once or by
 * a flying copy whose cell index waits in _openIDQueue until Land takes it. The copies stay in
 * _effectLetters until ClearEffectLetters destroys them.
 */
#include "game/puzzle/LevelGoalText.h"

#include <algorithm>

#include "engine/core/ObjectApi.h"
#include "engine/core/Scene.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "game/feedback/AudioManager.h"
#include "game/puzzle/Alphabet.h"
#include "game/puzzle/JellyLetter.h"
#include "game/puzzle/LetterSpawner.h"
#include "game/puzzle/LevelOutcomeListener.h"
#include "game/puzzle/UILetter.h"

namespace jw::game {

// The two vectors are sized before RenderWord fills _letters by index, and the meshes are
// collected before it reads them by grade.
void LevelGoalText::InitWord(const CharArray& word) {
    _goalWord = word;
    _letters.assign(word.size(), Ref<UILetter>());
    _isOpenedChars.assign(word.size(), 0);
    InitLettersMesh();
    RenderWord();
}

void LevelGoalText::InitLettersMesh() {
    LetterSpawner& spawner = *Ref<LetterSpawner>(scene().FindObjectOfType<LetterSpawner>());
    const auto& templates = spawner.Letters();
    // A missing template leaves a null at its grade, so later grades keep their index; RenderWord
    // throws only if the word uses that grade.
    _lettersMesh.assign(templates.size(), nullptr);
    for (std::size_t g = 0; g < templates.size(); ++g)
        if (JellyLetter* t = templates[g].Get()) _lettersMesh[g] = t->SharedMesh();
}

void LevelGoalText::RenderWord() {
    // The cells take the template's own local placement; laying them out is the scene's business.
    const GameObject& cellTemplate = _letterTemplate->gameObject();
    for (std::size_t i = 0; i < _goalWord.size(); ++i) {
        const int grade = Alphabet::GradeByKey(_goalWord[i]);
        const auto& mesh = _lettersMesh.at(static_cast<std::size_t>(grade));
        if (!mesh)
            throw std::out_of_range("no letter template for grade " + std::to_string(grade) + " of the goal word");
        GameObject& clone = Instantiate(cellTemplate, &transform());
        UILetter* cell = clone.GetComponent<UILetter>();
        cell->SetLetter(mesh);
        _letters[i] = cell;
        clone.transform().SetLocalScale(clone.transform().localScale() * _sizeMultiplier);
    }
}

void LevelGoalText::CheckOpened(char16_t letter, std::shared_ptr<const MeshData> mesh,
                                std::shared_ptr<render::Material> material, const glm::vec3& spawnPoint,
                                const glm::quat& rotation, const glm::vec3& scale, GameObject* trail, bool isFast) {
    for (std::size_t i = 0; i < _goalWord.size(); ++i) {
        // Each closed match gets its own copy: in "BOOK", an O opens indexes 1 and 2. Cells
        // already marked are passed over, so a later O sends nothing.
        if (_isOpenedChars[i] || _goalWord[i] != letter) continue;
        UILetter& cell = *_letters[i];
        Transform& target = cell.transform();

        GameObject* copy = scene().CreateGameObject("Opened " + std::to_string(i));
        copy->transform().SetPosition(spawnPoint);
        copy->transform().SetRotation(rotation);
        copy->transform().SetLocalScale(scale);
        // The copy goes under the same parent as the cells, so a cell's localScale can be used for
        // it directly.
        copy->transform().SetParent(&transform(), true);
        copy->AddComponent<render::MeshFilter>()->SetSharedMesh(mesh);
        copy->AddComponent<render::MeshRenderer>()->SetMaterial(material);

        if (isFast) {
            copy->transform().SetPositionAndRotation(target.position(), target.rotation());
            copy->transform().SetLocalScale(target.localScale());
            cell.ChangeOpenedState(true);
        } else {
            _openIDQueue.push_back(static_cast<int>(i));
            if (trail) Instantiate(*trail, &copy->transform());
            _moveTween =
                tween::Move(copy->transform(), target.position(), _letterMoveDuration).SetEase(tween::Ease::InQuad);
            _scaleTween =
                tween::Scale(copy->transform(), target.localScale(), _letterMoveDuration).SetEase(tween::Ease::InQuad);
            // Land hangs on the rotation alone, so one flight lands once though three tweens run.
            _rotateTween = tween::Rotate(copy->transform(), target.rotation(), _letterMoveDuration)
                               .SetEase(tween::Ease::InQuad)
                               .SetOwner(this)
                               .OnComplete([this] { Land(); });
        }
        _effectLetters.emplace_back(copy);
        // Marked at launch, not on landing, so the call that starts the last flight also raises
        // the win while that copy is still in the air.
        _isOpenedChars[i] = 1;
    }
    // Every call ends with the check, so a complete word raises the win again on each later call.
    if (std::all_of(_isOpenedChars.begin(), _isOpenedChars.end(), [](char open) { return open != 0; })) {
        LevelOutcomeListener* outcome = scene().FindObjectOfType<LevelOutcomeListener>();
        if (!outcome) throw MissingReferenceError("the scene has no active ScreenSwithcer to show the win");
        outcome->OnLevelWon();
    }
}

// Flights all last the same time, so they land in the order they started.
void LevelGoalText::Land() {
    if (_openIDQueue.empty()) return;
    const int i = _openIDQueue.front();
    _openIDQueue.pop_front();
    // A vanished cell still uses up its queue entry, which keeps the following landings matched to
    // their own cells.
    if (UILetter* cell = _letters.at(static_cast<std::size_t>(i)).Get()) cell->ChangeOpenedState(true);
    AudioManager::instance->Play("phrase", false);
}

void LevelGoalText::ClearEffectLetters() {
    // The tweens are stopped before the copies they move are destroyed.
    _moveTween.Kill();
    _scaleTween.Kill();
    _rotateTween.Kill();
    std::vector<Ref<GameObject>> old;
    old.swap(_effectLetters);
    for (const Ref<GameObject>& copy : old)
        if (GameObject* go = copy.Get()) Destroy(go);
}

void LevelGoalText::Reflect(FieldVisitor& v) {
    v.Field("_letterTemplate", _letterTemplate);
    v.Field("_sizeMultiplier", _sizeMultiplier);
    v.Field("_letterMoveDuration", _letterMoveDuration);
}

// Throws std::out_of_range past the word's end.
UILetter* LevelGoalText::Cell(std::size_t i) const { return _letters.at(i).Get(); }

}  // namespace jw::game
