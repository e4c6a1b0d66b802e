#include "game/replay/StateParts.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/replay/StateHash.h"
#include "engine/softbody/SoftBodySolver.h"
#include "engine/storage/Prefs.h"
#include "game/core/JellyLetter.h"
#include "game/core/LetterSpawner.h"
#include "game/levels/Level.h"
#include "game/levels/LevelGoalText.h"
#include "game/levels/LevelManager.h"
#include "game/shell/Balance.h"
#include "game/shell/Wallet.h"

namespace jw::game {
namespace {

Scene* Active(Engine& engine) {
    if (engine.scenes().scenes().empty()) return nullptr;
    return &engine.scenes().activeScene();
}

}  // namespace

void RegisterStateParts(Engine& engine) {
    auto& parts = replay::StateHash::Get();
    parts.AddPart("scene", [&engine](replay::Hasher& h) {
        Scene* scene = Active(engine);
        if (!scene) return;
        h.Add(scene->buildIndex());
        h.Add(std::string_view(scene->path()));
    });
    parts.AddPart("letters", [&engine](replay::Hasher& h) {
        Scene* scene = Active(engine);
        if (!scene) return;
        if (LetterSpawner* spawner = scene->FindObjectOfType<LetterSpawner>()) {
            for (const Ref<JellyLetter>& ref : spawner->SpawnedLetter()) {
                const JellyLetter* l = ref.Get();
                if (!l || l->IsDestroying()) continue;
                h.Add(l->ID());
                h.Add(l->gameObject().activeInHierarchy());
                h.Add(l->transform().position());
                h.Add(l->IsEnablrToCollide());
            }
        }
        // Every particle of every soft body, in solver order: the letters' jelly itself.
        for (const softbody::SoftBodySolver* solver : scene->FindObjectsOfType<softbody::SoftBodySolver>()) {
            h.Add(solver->solver().positions());
            h.Add(solver->solver().velocities());
        }
    });
    parts.AddPart("merges", [&engine](replay::Hasher& h) {
        Scene* scene = Active(engine);
        if (LetterSpawner* spawner = scene ? scene->FindObjectOfType<LetterSpawner>() : nullptr) h.Add(spawner->MergeCount());
    });
    parts.AddPart("goal", [&engine](replay::Hasher& h) {
        Scene* scene = Active(engine);
        LevelManager* manager = scene ? scene->FindObjectOfType<LevelManager>() : nullptr;
        const Level* level = manager ? manager->CurrentLevel() : nullptr;
        const LevelGoalText* goal = level ? level->GoalText() : nullptr;
        if (!goal) return;
        for (std::size_t i = 0; i < goal->CellCount(); ++i) {
            h.Add(static_cast<int>(goal->GoalWord()[i]));
            h.Add(goal->IsOpened(i));
        }
    });
    parts.AddPart("moves", [&engine](replay::Hasher& h) {
        Scene* scene = Active(engine);
        if (LetterSpawner* spawner = scene ? scene->FindObjectOfType<LetterSpawner>() : nullptr) {
            h.Add(spawner->MoveCount());
            h.Add(spawner->CurrentSequenceID());
        }
    });
    parts.AddPart("wallet", [&engine](replay::Hasher& h) {
        Scene* scene = Active(engine);
        if (Wallet* wallet = scene ? scene->FindObjectOfType<Wallet>() : nullptr) h.Add(wallet->coinCount());
        h.Add(storage::Prefs::Instance().GetInt(Wallet::COINS_COUNT));
    });
    parts.AddPart("progress", [](replay::Hasher& h) {
        for (const auto& [key, value] : storage::Prefs::Instance().Values()) {
            h.Add(std::string_view(key));
            h.Add(value);
        }
    });
}

}  // namespace jw::game
