#include "game/core/JellyCollisionHandler.h"

#include <unordered_map>

#include <glm/gtx/norm.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "game/core/JellyLetter.h"
#include "game/core/LetterParts.h"
#include "game/core/LetterSpawner.h"
#include "game/levels/obstacles/Destroyable.h"
#include "game/mechanics/LetterMover.h"

namespace jw::game {

void JellyCollisionHandler::Awake() { _solver = letter_parts::SolverOn(gameObject()); }

void JellyCollisionHandler::OnEnable() {
    _letterSpawner = scene().FindObjectOfType<LetterSpawner>();
    _subscription = letter_parts::SubscribeContacts(*_solver, [this](Component* sender, const softbody::ContactReport& e) {
        Solver_OnParticleCollision(sender, e);
    });
    _isFirstMover = LetterMover::SceneHasMechanics(scene(), 1);
}

void JellyCollisionHandler::OnDisable() {
    if (Component* solver = _solver.Get()) letter_parts::UnsubscribeContacts(*solver, _subscription);
    _subscription = 0;
}

void JellyCollisionHandler::Solver_OnParticleCollision(Component* sender, const softbody::ContactReport& e) {
    HandleReport(e, letter_parts::ParticleOwners(sender));
}

void JellyCollisionHandler::HandleReport(const softbody::ContactReport& e, const ParticleOwner& owner) {
    // The two letters are kept across the contacts of one report, not reset per contact: a contact
    // that finds no letter on a side leaves that side as the earlier contacts left it.
    Ref<JellyLetter> first;
    Ref<JellyLetter> second;
    const auto particlesOf = [&e](std::int32_t simplex) {
        const auto s = static_cast<std::size_t>(simplex);
        if (simplex < 0 || s >= e.simplexStart.size() || s >= e.simplexCount.size())
            return std::span<const std::int32_t>{};
        const auto start = static_cast<std::size_t>(e.simplexStart[s]);
        const auto count = static_cast<std::size_t>(e.simplexCount[s]);
        if (start > e.simplices.size() || count > e.simplices.size() - start) return std::span<const std::int32_t>{};
        return e.simplices.subspan(start, count);
    };

    // A report lists thousands of contacts between a few bodies: what each owner is, is worked
    // out once per report.
    struct Kind {
        bool breakable = false;
        JellyLetter* letter = nullptr;  // tagged a letter: its letter component, possibly none
        bool letterTag = false;
    };
    std::unordered_map<GameObject*, Kind> kinds;
    const auto kindOf = [&kinds](GameObject& go) -> const Kind& {
        auto [it, fresh] = kinds.try_emplace(&go);
        if (fresh) {
            it->second.breakable = go.CompareTag("breakable");
            it->second.letterTag = go.CompareTag("Letter");
            if (it->second.letterTag) it->second.letter = go.GetComponent<JellyLetter>();
        }
        return it->second;
    };

    for (const softbody::ParticleContact& contact : e.contacts) {
        if (!(contact.distance < 0.01f)) continue;

        for (std::int32_t p : particlesOf(contact.bodyA)) {
            GameObject* go = owner(p);
            if (go && kindOf(*go).letterTag) first = kindOf(*go).letter;
        }
        for (std::int32_t p : particlesOf(contact.bodyB)) {
            GameObject* go = owner(p);
            if (!go) continue;
            const Kind& kind = kindOf(*go);
            if (kind.breakable) {
                if (Destroyable* d = go->GetComponentInParent<Destroyable>(true)) d->OnCollision();
            } else if (kind.letterTag) {
                second = kind.letter;
                JellyLetter* a = first.Get();
                if (a && !_isCollideLetetrSoundPlayed && glm::length2(a->GetVelocity()) > 9.0f) {
                    _isCollideLetetrSoundPlayed = true;
                    tween::Delay(0.5f, [this] { _isCollideLetetrSoundPlayed = false; }, this).SetOwner(this);
                }
            }
        }

        JellyLetter* a = first.Get();
        JellyLetter* b = second.Get();
        if (a && b && !a->IsDestroying() && !b->IsDestroying() && &a->gameObject() != &b->gameObject() &&
            a->ID() == b->ID()) {
            if (LetterSpawner* spawner = _letterSpawner.Get()) spawner->MergeLetters(a->ID() + 1, a, b, a->GetVelocity());
            // Cleared after the call in every case: MergeLetters reads the flags to refuse a pair
            // that is already merging, so the first request for a pair is the one that goes through.
            a->NotEnableToCollide();
            b->NotEnableToCollide();
            return;
        }
    }
}

}  // namespace jw::game
