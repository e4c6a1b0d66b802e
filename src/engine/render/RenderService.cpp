/*
 * Draws one frame per Render-phase tick by walking the scenes twice over: once for cameras and a
 * light, then once per camera for the renderers that fill the shared draw list. The list is
 * refilled for each camera, so after a frame it holds only what the last one gathered. Overlays
 * follow the world and go into the screen pass before the frame ends.
 */
#include "engine/render/RenderService.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/input/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Renderer.h"

namespace jw::render {

namespace {

// Templates are never shown; a scene with its own physics is a hand-stepped preview copy.
bool Drawn(const Scene& scene) { return !scene.isDormant() && !scene.ownsPhysics(); }

}  // namespace

// The registered callback captures this, so the service must stay at the same address until the
// destructor removes the system.
RenderService::RenderService(Engine& engine) : _engine(engine) {
    _systemId = engine.AddSystem(FramePhase::Render, 0, "render", [this] { RenderFrame(); });
}

RenderService::~RenderService() {
    // Removed before the graphics shut down, so the engine no longer holds a callback into a
    // service that is going away.
    _engine.RemoveSystem(_systemId);
    _graphics.Shutdown();
}

int RenderService::AddOverlay(int order, Overlay overlay) {
    const int id = _nextOverlay++;
    _overlays.push_back({id, order, std::move(overlay)});
    // The stable sort keeps overlays of equal order in the sequence they were added. Ids come from
    // a counter, not from positions, so sorting does not disturb them.
    std::stable_sort(_overlays.begin(), _overlays.end(),
                     [](const OverlayEntry& a, const OverlayEntry& b) { return a.order < b.order; });
    return id;
}

void RenderService::RemoveOverlay(int id) {
    std::erase_if(_overlays, [id](const OverlayEntry& o) { return o.id == id; });
}

void RenderService::Collect(const CameraView& camera) {
    _list.Clear();
    // Headless nothing is drawn, so no font is baked just to be ignored.
    CollectContext context{_list, camera, _graphics.Available() ? _graphics.defaultFont() : nullptr};
    for (const auto& scene : _engine.scenes().scenes()) {
        if (!Drawn(*scene)) continue;
        scene->ForEachObject([&](GameObject& go) {
            // Objects being destroyed or inactive through a parent are skipped whole; a disabled
            // renderer is skipped on its own below.
            if (go.IsDestroying() || !go.activeInHierarchy()) return;
            for (const auto& c : go.components()) {
                auto* r = dynamic_cast<Renderer*>(c.get());
                if (r && r->isActiveAndEnabled()) r->Collect(context);
            }
        });
    }
}

void RenderService::RenderFrame() {
    if (!_graphics.Available()) return;
    const glm::ivec2 size = input::Screen::Get().size();
    _graphics.BeginFrame(size.x, size.y);

    std::vector<Camera*> cameras;
    Light* light = nullptr;
    for (const auto& scene : _engine.scenes().scenes()) {
        if (!Drawn(*scene)) continue;
        for (Camera* c : scene->FindObjectsOfType<Camera>()) cameras.push_back(c);
        // The first light found in scene order lights the whole frame; later scenes are not asked
        // once there is one.
        if (!light) light = scene->FindObjectOfType<Light>();
    }
    std::stable_sort(cameras.begin(), cameras.end(), [](Camera* a, Camera* b) { return a->depth() < b->depth(); });
    const LightSetup lightSetup = light ? light->Setup() : LightSetup{};
    if (cameras.empty()) {
        // Nothing looks at the world: the background alone, so the UI still has a frame to sit on.
        CameraView idle;
        Collect(idle);
        _list.Clear();
        _graphics.DrawWorld(idle, lightSetup, _list);
    }
    bool first = true;
    for (Camera* camera : cameras) {
        CameraView view = camera->View();
        // Only the lowest-depth camera clears. The others draw over its picture, and clearing
        // again would erase it.
        view.clear = first;
        first = false;
        Collect(view);
        _graphics.DrawWorld(view, lightSetup, _list);
    }
    Font* font = _graphics.defaultFont();
    // Iterates over a copy, so an overlay may add or remove overlays while running without
    // invalidating the loop. Such a change takes effect from the next frame.
    for (const OverlayEntry& o : std::vector<OverlayEntry>(_overlays)) o.fn(_graphics.screen(), font);
    _graphics.EndFrame();
}

bool RenderService::SaveScreenshot(const std::string& path, std::string* error) const {
    return _graphics.SaveScreenshot(path, error);
}

}  // namespace jw::render
