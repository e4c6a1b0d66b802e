#pragma once
// The scenes that exist, the build list, loading by index in single mode, and the persistent scene
// that keeps objects marked to survive loads.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Scene.h"

namespace jw {

class SceneManager {
public:
    // Fills a new scene from a scene file; installed by the asset loader. Throws on a bad file.
    using SceneLoader = std::function<void(Scene& scene, const std::string& path)>;

    SceneManager();
    ~SceneManager();

    void SetBuildList(std::vector<std::string> scenePaths) { _buildList = std::move(scenePaths); }
    const std::vector<std::string>& buildList() const { return _buildList; }
    int sceneCountInBuildSettings() const { return static_cast<int>(_buildList.size()); }
    void SetLoader(SceneLoader loader) { _loader = std::move(loader); }

    // Single mode: at the end of the current frame every scene but the persistent one is unloaded
    // and the scene at `buildIndex` is loaded and becomes active. Returns false for a bad index.
    bool LoadScene(int buildIndex);
    // Loads at once (start-up and tests). Throws if the file cannot be loaded.
    Scene& LoadSceneNow(int buildIndex);
    // Loads a scene file that is not in the build list (tests, tools). Throws on a bad file.
    Scene& LoadScenePathNow(const std::string& path, int buildIndex = -1);

    // An empty scene, updated every frame; with ownsPhysics its physics is stepped only by hand.
    Scene& CreateScene(const std::string& name, bool ownsPhysics = false);
    Scene& CreateDormantScene(const std::string& name);
    void UnloadScene(Scene& scene);

    Scene& activeScene();
    void SetActiveScene(Scene& scene) { _active = &scene; }
    Scene& persistentScene() { return *_persistent; }
    const std::vector<std::unique_ptr<Scene>>& scenes() const { return _scenes; }

    void MoveGameObjectToScene(GameObject& root, Scene& scene);
    void DontDestroyOnLoad(GameObject& go);

    // Called by the engine at the end of a frame: runs a pending single-mode load.
    void ApplyPendingLoad();
    // Told the build index just before a pending load runs (the replay recorder's checkpoints).
    void SetBeforeLoad(std::function<void(int buildIndex)> listener) { _beforeLoad = std::move(listener); }
    bool hasPendingLoad() const { return _pendingLoad >= 0; }

private:
    void UnloadAllButPersistent();

    std::vector<std::string> _buildList;
    SceneLoader _loader;
    std::vector<std::unique_ptr<Scene>> _scenes;  // the persistent scene first
    Scene* _persistent = nullptr;
    Scene* _active = nullptr;
    int _pendingLoad = -1;
    std::function<void(int)> _beforeLoad;
};

}  // namespace jw
