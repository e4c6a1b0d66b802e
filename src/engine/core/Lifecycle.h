#pragma once
// Brings components' lifecycle state in line with their objects' active flags: Awake once an
// object is first active in the hierarchy, OnEnable when a component becomes live, OnDisable when
// it stops. Everything that changes activation (loading, cloning, SetActive, SetEnabled,
// re-parenting, destroying) ends here, so the order rules live in one place.

namespace jw {

class GameObject;
class Component;

class Lifecycle {
public:
    // Depth-first over the subtree, components in order: Awake then OnEnable for each component
    // that should be live, OnDisable for each that should not.
    static void Sync(GameObject& root);
    static void SyncComponent(Component& c);
    // Suspends syncing while a scene file or a clone is being built; the outermost scope's end
    // does not sync by itself, the builder calls Sync on its new roots.
    class Suspend {
    public:
        Suspend();
        ~Suspend();
        Suspend(const Suspend&) = delete;
        Suspend& operator=(const Suspend&) = delete;
    };
    static bool suspended();
    static void MarkDestroying(GameObject& go);
    static void DeliverDestroy(GameObject& go);
    static void DeliverDestroy(Component& c);
};

}  // namespace jw
