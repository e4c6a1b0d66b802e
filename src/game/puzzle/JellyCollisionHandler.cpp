#include "game/puzzle/JellyCollisionHandler.h"

#include <glm/gtx/norm.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "game/puzzle/JellyLetter.h"
#include "game/puzzle/LetterHand.h"
#include "game/puzzle/LetterParts.h"
#include "game/puzzle/LetterSpawner.h"
#include "game/puzzle/obstacles/Destroyable.h"

namespace jw::game {

void JellyCollisionHandler::Awake() { _solver = letter_parts::SolverOn(gameObject()); }

void JellyCollisionHandler::OnEnable() {
    _letterSpawner = scene().FindObjectOfType<LetterSpawner>();
    _subscription =
        letter_parts::SubscribeContacts(*_solver, [this](Component* sender, const softbody::ContactReport& e) {
            Solver_OnParticleCollision(sender, e);
        });
    _isFirstMover = LetterHand::ScenePlays(scene(), Mechanic::Drop);
}

void JellyCollisionHandler::OnDisable() {
    if (Component* solver = _solver.Get()) letter_parts::UnsubscribeContacts(*solver, _subscription);
    _subscription = 0;
}

void JellyCollisionHandler::Solver_OnParticleCollision(Component* sender, const softbody::ContactReport& e) {
    HandleReport(e, letter_parts::ParticleOwners(sender));
}

JellyCollisionHandler::OwnerKind& JellyCollisionHandler::KindOf(GameObject& owner) {
    auto [it, fresh] = _ownerKinds.try_emplace(&owner);
    if (fresh) {
        it->second.breakable = owner.CompareTag("breakable");
        it->second.letterTag = owner.CompareTag("Letter");
        if (it->second.letterTag) it->second.letter = owner.GetComponent<JellyLetter>();
    }
    return it->second;
}

JellyCollisionHandler::Owner JellyCollisionHandler::OwnerOf(std::int32_t particle, const softbody::ContactReport& e,
                                                            const ParticleOwner& owner) {
    const auto ask = [&] {
        GameObject* go = owner(particle);
        return Owner{go, go ? &KindOf(*go) : nullptr};
    };
    const auto p = static_cast<std::size_t>(particle);
    if (particle < 0 || p >= e.particleActor.size() || e.particleActor[p] < 0) return ask();
    const auto actor = static_cast<std::size_t>(e.particleActor[p]);
    if (_actorOwners.size() <= actor) _actorOwners.resize(actor + 1);
    KnownOwner& known = _actorOwners[actor];
    if (!known.known) known = {true, ask()};
    return known.owner;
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

    // Owners and their kinds hold while the report is handled: destruction waits for the frame's
    // end.
    _ownerKinds.clear();
    _actorOwners.clear();
    OwnerKind* firstKind = nullptr;  // what `first` was taken from
    for (const softbody::ParticleContact& contact : e.contacts) {
        if (!(contact.distance < 0.01f)) continue;

        for (std::int32_t p : particlesOf(contact.bodyA)) {
            const Owner o = OwnerOf(p, e, owner);
            if (!o.go) continue;
            if (OwnerKind& kind = *o.kind; kind.letterTag && &kind != firstKind) {
                first = kind.letter;
                firstKind = &kind;
            }
        }
        for (std::int32_t p : particlesOf(contact.bodyB)) {
            const Owner o = OwnerOf(p, e, owner);
            GameObject* go = o.go;
            if (!go) continue;
            const OwnerKind& kind = *o.kind;
            if (kind.breakable) {
                if (Destroyable* d = go->GetComponentInParent<Destroyable>(true)) d->OnCollision();
            } else if (kind.letterTag) {
                second = kind.letter;
                JellyLetter* a = first.Get();
                // Velocities do not change while a report is handled: each letter's is read once.
                if (a && !_isCollideLetetrSoundPlayed && firstKind->speed2 < 0.0f)
                    firstKind->speed2 = glm::length2(a->GetVelocity());
                if (a && !_isCollideLetetrSoundPlayed && firstKind->speed2 > 9.0f) {
                    _isCollideLetetrSoundPlayed = true;
                    tween::Delay(
                        0.5f, [this] { _isCollideLetetrSoundPlayed = false; }, this)
                        .SetOwner(this);
                }
            }
        }

        JellyLetter* a = first.Get();
        JellyLetter* b = second.Get();
        if (a && b && !a->IsDestroying() && !b->IsDestroying() && &a->gameObject() != &b->gameObject() &&
            a->ID() == b->ID()) {
            LetterSpawner* spawner = _letterSpawner.Get();
            // Only the two letters of a merge that starts give up their permission: a third letter
            // that touches one of them while it merges keeps its own and merges later as usual.
            // A refused pair does not end the report either, so a pair that can never merge (the
            // highest grade) or that is merging already never blocks the contacts after it.
            if (spawner && spawner->MergeLetters(a->ID() + 1, a, b, a->GetVelocity())) {
                a->NotEnableToCollide();
                b->NotEnableToCollide();
                return;
            }
        }
    }
}

}  // namespace jw::game
