#include "game/replay/StateParts.h"

#include <memory>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/replay/StateHash.h"
#include "engine/softbody/SoftBodySolver.h"
#include "engine/storage/Prefs.h"
#include "game/levels/Level.h"
#include "game/levels/LevelManager.h"
#include "game/puzzle/JellyLetter.h"
#include "game/puzzle/LetterSpawner.h"
#include "game/puzzle/LevelGoalText.h"
#include "game/shell/Balance.h"
#include "game/shell/Wallet.h"

namespace jw::game {
namespace {

// What the parts read, found in one pass over the active scene per Compute (never kept longer:
// the objects may be gone by the next), with the rules FindObjectOfType has: live, active objects
// and enabled components, the first in hierarchy order.
class SceneView {
public:
    explicit SceneView(Engine& engine) : _engine(engine) {}

    const SceneView& Now() {
        const std::uint64_t serial = replay::StateHash::Get().serial();
        if (serial == _serial) return *this;
        _serial = serial;
        Scene* scene = _engine.scenes().scenes().empty() ? nullptr : &_engine.scenes().activeScene();
        _scene = scene;
        spawner = nullptr;
        manager = nullptr;
        wallet = nullptr;
        solvers.clear();
        if (!scene) return *this;
        for (GameObject* root : scene->roots()) Visit(*root);
        return *this;
    }
    Scene* scene() const { return _scene; }

    LetterSpawner* spawner = nullptr;
    LevelManager* manager = nullptr;
    Wallet* wallet = nullptr;
    std::vector<softbody::SoftBodySolver*> solvers;

private:
    // Depth-first in child order, skipping inactive subtrees whole (cheaper than asking each
    // object whether it is active in the hierarchy).
    void Visit(GameObject& go) {
        if (go.IsDestroying() || !go.activeSelf()) return;
        // By type name, not dynamic_cast: this runs over every component every frame of a
        // recording, and the types looked for are exact (no subclasses in scene files).
        for (const auto& c : go.components()) {
            if (!c->enabled()) continue;
            Component* component = c.get();
            const std::string_view type = component->TypeName();
            if (!spawner && type == LetterSpawner::kTypeName) spawner = static_cast<LetterSpawner*>(component);
            else if (!manager && type == LevelManager::kTypeName) manager = static_cast<LevelManager*>(component);
            else if (!wallet && type == Wallet::kTypeName) wallet = static_cast<Wallet*>(component);
            else if (type == softbody::SoftBodySolver::kTypeName)
                solvers.push_back(static_cast<softbody::SoftBodySolver*>(component));
        }
        for (Transform* child : go.transform().children()) Visit(child->gameObject());
    }

    Engine& _engine;
    std::uint64_t _serial = ~std::uint64_t{0};
    Scene* _scene = nullptr;
};

}  // namespace

void RegisterStateParts(Engine& engine) {
    auto& parts = replay::StateHash::Get();
    auto view = std::make_shared<SceneView>(engine);
    parts.AddPart("scene", [view](replay::Hasher& h) {
        const SceneView& v = view->Now();
        if (!v.scene()) return;
        h.Add(v.scene()->buildIndex());
        h.Add(std::string_view(v.scene()->path()));
    });
    parts.AddPart("letters", [view](replay::Hasher& h) {
        const SceneView& v = view->Now();
        if (v.spawner) {
            for (const Ref<JellyLetter>& ref : v.spawner->SpawnedLetter()) {
                const JellyLetter* l = ref.Get();
                if (!l || l->IsDestroying()) continue;
                h.Add(l->ID());
                h.Add(l->gameObject().activeInHierarchy());
                h.Add(l->transform().position());
                h.Add(l->IsEnablrToCollide());
            }
        }
        // Every particle of every soft body, in solver order: the letters' jelly itself.
        for (const softbody::SoftBodySolver* solver : v.solvers) {
            h.Add(solver->solver().positions());
            h.Add(solver->solver().velocities());
        }
    });
    parts.AddPart("merges", [view](replay::Hasher& h) {
        if (const LetterSpawner* spawner = view->Now().spawner) h.Add(spawner->MergeCount());
    });
    parts.AddPart("goal", [view](replay::Hasher& h) {
        const LevelManager* manager = view->Now().manager;
        const Level* level = manager ? manager->CurrentLevel() : nullptr;
        const LevelGoalText* goal = level ? level->GoalText() : nullptr;
        if (!goal) return;
        for (std::size_t i = 0; i < goal->CellCount(); ++i) {
            h.Add(static_cast<int>(goal->GoalWord()[i]));
            h.Add(goal->IsOpened(i));
        }
    });
    parts.AddPart("moves", [view](replay::Hasher& h) {
        if (const LetterSpawner* spawner = view->Now().spawner) {
            h.Add(spawner->MoveCount());
            h.Add(spawner->CurrentSequenceID());
        }
    });
    parts.AddPart("wallet", [view](replay::Hasher& h) {
        if (const Wallet* wallet = view->Now().wallet) h.Add(wallet->coinCount());
        h.Add(storage::Prefs::Instance().GetInt(Wallet::COINS_COUNT));
    });
    parts.AddPart("progress", [](replay::Hasher& h) {
        for (const auto& [key, value] : storage::Prefs::Instance().StoredValues()) {
            h.Add(std::string_view(key));
            h.Add(value);
        }
    });
}

}  // namespace jw::game
