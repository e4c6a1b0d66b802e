#pragma once
// The renderer as one service: it starts on the GL context the platform made current, or stays
// headless when there is none (every component keeps its state; nothing is drawn). A frame is
// BeginFrame, any number of DrawWorld calls (one per camera), 2D calls on screen(), EndFrame.

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/render/Font.h"
#include "engine/render/FramePacer.h"
#include "engine/render/RenderList.h"
#include "engine/render/ScreenPass.h"
#include "engine/render/Screenshot.h"
#include "engine/render/ViewSetup.h"
#include "engine/render/WorldRenderer.h"

namespace jw::render {

class GlDevice;
class MeshCache;
class ScreenRenderer;
class TextureCache;

class Graphics {
public:
    Graphics();
    ~Graphics();
    Graphics(const Graphics&) = delete;
    Graphics& operator=(const Graphics&) = delete;

    // Starts drawing on the current GL context. False: no usable context, stays headless.
    bool InitOnCurrentContext();
    // Frees every GPU object; call while the context is still current.
    void Shutdown();
    bool Available() const { return _available; }
    const std::string& deviceDescription() const;

    void BeginFrame(int width, int height);
    void DrawWorld(const CameraView& camera, const LightSetup& light, const RenderList& list);
    void DrawWorld(const CameraView& camera, const LightSetup& light, const RenderList& list, const Viewport& viewport);
    ScreenPass& screen() { return _screen; }
    // Draws the 2D pass, writes a requested screenshot, and lets caches forget what went unused;
    // waits while the GPU is more than a couple of frames behind.
    void EndFrame();

    // The frame just ended, read back from the framebuffer (empty when headless).
    Image ReadFrame() const;
    bool SaveScreenshot(const std::string& path, std::string* error = nullptr) const;

    // Fonts by name: "bold" and "regular" (DejaVu Sans), or a file path. Loaded once, kept, and
    // available headless for measuring. Nullptr (logged once) when the file cannot be read.
    Font* GetFont(std::string_view name);
    Font* defaultFont() { return GetFont("bold"); }

    int frameWidth() const { return _width; }
    int frameHeight() const { return _height; }
    const FrameStats& stats() const { return _stats; }
    void SetShadowSoftness(float metres);

private:
    bool _available = false;
    bool _inFrame = false;
    int _width = 0;
    int _height = 0;
    std::unique_ptr<GlDevice> _device;
    std::unique_ptr<MeshCache> _meshes;
    std::unique_ptr<TextureCache> _textures;
    std::unique_ptr<WorldRenderer> _world;
    std::unique_ptr<ScreenRenderer> _screenRenderer;
    ScreenPass _screen;
    FramePacer _pacer;
    std::unordered_map<std::string, std::shared_ptr<Font>> _fonts;
    FrameStats _stats;
};

}  // namespace jw::render
