/*
 * Keeps a letter's soft body switched off inside the cube and hands the letter over to play when
 * the cube breaks. OnEnable finds the letter, and Break swaps the looks, then has InitLetter
 * register it with the spawner, solver and goal word before its squish is activated.
 */
#include "game/puzzle/obstacles/IceCube.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "game/puzzle/Alphabet.h"
#include "game/puzzle/JellyLetter.h"
#include "game/puzzle/LetterParts.h"
#include "game/puzzle/LetterSpawner.h"
#include "game/puzzle/LevelGoalText.h"

namespace jw::game {

void IceCube::OnEnable() {
    _jellyLetter = gameObject().GetComponentInChildren<JellyLetter>();
    // A soft body outside the solver's object would still join the scene's solver; the frozen
    // letter must stay put in its cube until it is freed, so its soft body waits switched off.
    if (JellyLetter* letter = _jellyLetter.Get(); letter && !letter->IsSquishDiactivate())
        letter_parts::SetEnabled(letter_parts::Softbody(letter->gameObject()), false);
}

void IceCube::OnCollision() {
    if (_isFirstMechanics) return;
    Break();
}

void IceCube::Break() {
    Destroyable::Break();
    // With the letter gone or being destroyed, the cube still breaks and plays its feedback.
    if (JellyLetter* letter = _jellyLetter.Get(); letter && !letter->IsDestroying()) {
        InitLetter();
        letter->ActivateSquish();
    }
    PlayBreakFeedback("break_ice");
}

void IceCube::InitLetter() {
    Component& solver = *Ref<Component>(letter_parts::FindSceneSolver(scene()));
    LetterSpawner& spawner = *Ref<LetterSpawner>(scene().FindObjectOfType<LetterSpawner>());
    JellyLetter& letter = *_jellyLetter;
    spawner.SpawnedLetter().emplace_back(&letter);
    // The letter's mesh determines its grade, and the grade in turn gives the character checked
    // against the goal word.
    const int grade = spawner.GradeOfMesh(letter.SharedMesh().get());
    // Moved under the solver's object before its soft body is enabled, so the body switches on in
    // its new place in the hierarchy.
    letter.transform().SetParent(&solver.transform(), true);
    letter_parts::SetEnabled(letter_parts::Softbody(letter.gameObject()), true);
    letter.Init(false, grade, &spawner, spawner.Tether(), false, spawner.JellyEffectDuration(),
                spawner.FreezeRotation());
    const char16_t character = Alphabet::CharacterOf(grade);
    Transform& t = letter.transform();
    Ref<game::LevelGoalText>(spawner.LevelGoalText())
        ->CheckOpened(character, letter.SharedMesh(), letter.SkinnedMaterial(), t.position(), t.rotation(),
                      t.localScale(), spawner.LetterTrail(), false);
    letter.StartDiactivatingSquish();
}

}  // namespace jw::game
