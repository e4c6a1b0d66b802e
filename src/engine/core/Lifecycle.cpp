/*
 * Compares what each component should be with what its flags say it is, and calls only the hooks
 * that close the gap, so a repeated sync with no change does nothing. Destruction takes two
 * passes: marking stops further syncs, then delivery sends the last hooks.
 */
#include "engine/core/Lifecycle.h"

#include "engine/core/Engine.h"
#include "engine/core/ErrorBoundary.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"

namespace jw {
namespace {
// A depth rather than a flag, so that a clone made while another build is suspended does not
// resume syncing early.
int g_suspendDepth = 0;
}

Lifecycle::Suspend::Suspend() { ++g_suspendDepth; }
Lifecycle::Suspend::~Suspend() { --g_suspendDepth; }
bool Lifecycle::suspended() { return g_suspendDepth > 0; }

void Lifecycle::SyncComponent(Component& c) {
    if (g_suspendDepth > 0 || c._destroying) return;
    GameObject& go = c.gameObject();
    if (go.scene().isDormant()) return;
    const bool objectActive = go.activeInHierarchy();
    if (objectActive && !c._awoken) {
        // Set before the hook runs: if Awake changes activation and syncs this component again,
        // Awake is not entered twice. It also stays set when Awake throws.
        c._awoken = true;
        Guarded(&c, [&] { c.Awake(); });
    }
    // A hook above may have changed anything; read the state again.
    const bool shouldBeLive = !c._destroying && c._enabled && c.gameObject().activeInHierarchy();
    if (shouldBeLive && !c._live) {
        c._live = true;
        Guarded(&c, [&] { c.OnEnable(); });
    } else if (!shouldBeLive && c._live) {
        c._live = false;
        Guarded(&c, [&] { c.OnDisable(); });
    }
}

void Lifecycle::Sync(GameObject& root) {
    if (g_suspendDepth > 0 || root._destroying) return;
    // Components added by a hook during this walk are synced by their own AddComponent, so walk
    // by index over what is there now.
    for (std::size_t i = 0; i < root._components.size(); ++i) SyncComponent(*root._components[i]);
    // A copy, because hooks may re-parent children during the loop; the check below skips those
    // that have moved away.
    const std::vector<Transform*> children = root.transform().children();
    for (Transform* child : children) {
        if (child->parent() == &root.transform()) Sync(child->gameObject());
    }
}

void Lifecycle::MarkDestroying(GameObject& go) {
    go._destroying = true;
    for (auto& c : go._components) c->_destroying = true;
    for (Transform* child : go.transform().children()) MarkDestroying(child->gameObject());
}

void Lifecycle::DeliverDestroy(Component& c) {
    if (c._live) {
        c._live = false;
        Guarded(&c, [&] { c.OnDisable(); });
    }
    // A component that never woke gets no OnDestroy.
    if (c._awoken) Guarded(&c, [&] { c.OnDestroy(); });
}

void Lifecycle::DeliverDestroy(GameObject& go) {
    for (auto& c : go._components) DeliverDestroy(*c);
    const std::vector<Transform*> children = go.transform().children();
    for (Transform* child : children) DeliverDestroy(child->gameObject());
}

}  // namespace jw
