#pragma once
// The renderer as the engine knows it: a service that owns the GPU side, and the Render-phase
// system that draws a frame. Each frame it gathers every live renderer of the loaded scenes
// (template and preview scenes are never drawn), draws the world once per camera by ascending
// depth, then the overlays (the UI) into the 2D pass, then ends the frame.

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/render/Graphics.h"

namespace jw::render {

class RenderService final : public EngineService {
public:
    explicit RenderService(Engine& engine);
    ~RenderService() override;
    static RenderService& Get() { return Engine::Get().Service<RenderService>(); }

    Graphics& graphics() { return _graphics; }
    // The platform calls this once its GL context is current; false keeps the game headless.
    bool InitOnCurrentContext() { return _graphics.InitOnCurrentContext(); }
    void Shutdown() { _graphics.Shutdown(); }
    bool Available() const { return _graphics.Available(); }

    // Drawn after the world in ascending order, each into the frame's 2D pass.
    using Overlay = std::function<void(ScreenPass& pass, Font* defaultFont)>;
    int AddOverlay(int order, Overlay overlay);
    // No caller yet (every overlay lives as long as its engine); the undo of AddOverlay, by its id.
    void RemoveOverlay(int id);

    // One frame at the input module's screen size. The Render-phase system calls it.
    void RenderFrame();
    // The frame just drawn, as a PNG. False with the reason when headless or the file fails.
    bool SaveScreenshot(const std::string& path, std::string* error = nullptr) const;

    // What the last frame gathered (headless too: the system still runs when asked to).
    const RenderList& lastList() const { return _list; }
    void Collect(const CameraView& camera);

private:
    struct OverlayEntry {
        int id;
        int order;
        Overlay fn;
    };

    Engine& _engine;
    Graphics _graphics;
    RenderList _list;
    std::vector<OverlayEntry> _overlays;
    int _nextOverlay = 1;
    int _systemId = 0;
};

}  // namespace jw::render
