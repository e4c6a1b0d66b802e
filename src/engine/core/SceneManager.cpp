/*
 * Owns every scene and decides which one is active. A load by index is only recorded at first;
 * ApplyPendingLoad later unloads the old scenes, then creates the new one and fills it through the
 * installed loader. The persistent scene is created first and stays for the manager's lifetime.
 * Code that drops a scene also clears or restores the active pointer, so that it doesn't dangle.
 */
#include "engine/core/SceneManager.h"

#include <stdexcept>

#include <spdlog/spdlog.h>

#include "engine/core/Lifecycle.h"

namespace jw {

SceneManager::SceneManager() {
    _scenes.push_back(std::make_unique<Scene>("DontDestroyOnLoad", -1, Scene::Kind::Persistent));
    _persistent = _scenes.front().get();
}

SceneManager::~SceneManager() {
    // Later scenes may hold references into earlier ones; tear down newest first.
    while (!_scenes.empty()) _scenes.pop_back();
}

Scene& SceneManager::activeScene() {
    // With no active scene, after an unload for instance, an empty one is made on demand.
    if (!_active) _active = &CreateScene("Untitled");
    return *_active;
}

bool SceneManager::LoadScene(int buildIndex) {
    if (buildIndex < 0 || buildIndex >= sceneCountInBuildSettings()) {
        spdlog::error("LoadScene: no scene at build index {} (the build list has {})", buildIndex,
                      sceneCountInBuildSettings());
        return false;
    }
    // One slot only: a second call before the load runs replaces the first.
    _pendingLoad = buildIndex;
    return true;
}

void SceneManager::ApplyPendingLoad() {
    if (_pendingLoad < 0) return;
    const int index = _pendingLoad;
    // Cleared before loading, so a LoadScene call made by the new scene's Awake stays pending for
    // the next time.
    _pendingLoad = -1;
    if (_beforeLoad) _beforeLoad(index);
    try {
        // The old scenes are already gone if the loader throws; the error is logged and the game
        // goes on without them.
        LoadSceneNow(index);
    } catch (const std::exception& e) { spdlog::error("{}", e.what()); }
}

void SceneManager::UnloadAllButPersistent() {
    // Runs backwards so that an erase doesn't shift the indices still to be visited. Dormant
    // scenes stay too, which keeps their templates across loads.
    for (std::size_t i = _scenes.size(); i-- > 0;) {
        if (_scenes[i].get() == _persistent || _scenes[i]->isDormant()) continue;
        if (_active == _scenes[i].get()) _active = nullptr;
        _scenes.erase(_scenes.begin() + static_cast<std::ptrdiff_t>(i));
    }
}

Scene& SceneManager::LoadSceneNow(int buildIndex) {
    if (buildIndex < 0 || buildIndex >= sceneCountInBuildSettings())
        throw std::out_of_range("no scene at build index " + std::to_string(buildIndex));
    UnloadAllButPersistent();
    return LoadScenePathNow(_buildList[static_cast<std::size_t>(buildIndex)], buildIndex);
}

// Adds a scene without unloading the others; LoadSceneNow does that first.
Scene& SceneManager::LoadScenePathNow(const std::string& path, int buildIndex) {
    if (!_loader) throw std::logic_error("no scene loader installed");
    auto owned = std::make_unique<Scene>(path, buildIndex);
    Scene& scene = *owned;
    scene.SetPath(path);
    _scenes.push_back(std::move(owned));
    // Active while it loads, so that its Awake and OnEnable see it as the active scene (an
    // Instantiate there lands in it). Loading may create other scenes (dormant templates), so a
    // failed one is removed by identity, not from the back.
    Scene* previous = _active;
    _active = &scene;
    try {
        _loader(scene, path);
    } catch (...) {
        _active = previous;
        std::erase_if(_scenes, [&](const std::unique_ptr<Scene>& s) { return s.get() == &scene; });
        throw;
    }
    return scene;
}

Scene& SceneManager::CreateScene(const std::string& name, bool ownsPhysics) {
    _scenes.push_back(std::make_unique<Scene>(name, -1, Scene::Kind::Normal, ownsPhysics));
    return *_scenes.back();
}

Scene& SceneManager::CreateDormantScene(const std::string& name) {
    _scenes.push_back(std::make_unique<Scene>(name, -1, Scene::Kind::Dormant));
    return *_scenes.back();
}

void SceneManager::UnloadScene(Scene& scene) {
    if (&scene == _persistent) return;
    for (auto it = _scenes.begin(); it != _scenes.end(); ++it) {
        if (it->get() == &scene) {
            if (_active == &scene) _active = nullptr;
            _scenes.erase(it);
            return;
        }
    }
}

void SceneManager::MoveGameObjectToScene(GameObject& root, Scene& scene) { scene.Adopt(root); }

// Moves the topmost ancestor with its whole subtree, so passing a child also keeps its parents and
// siblings.
void SceneManager::DontDestroyOnLoad(GameObject& go) {
    GameObject* root = &go.transform().root()->gameObject();
    _persistent->Adopt(*root);
}

}  // namespace jw
