/*
 * Ties the GL device, the caches and the two renderers into one frame cycle. InitOnCurrentContext
 * builds them all or none, and _available records which. World draws go to GL as they are called,
 * while 2D work gathers in _screen until EndFrame renders it, so it comes after every camera's
 * world. Fonts sit outside this switch and load without a context.
 */
#include "engine/render/Graphics.h"

#include <epoxy/gl.h>
#include <spdlog/spdlog.h>

#include "engine/render/GlDevice.h"
#include "engine/render/MeshCache.h"
#include "engine/render/ScreenRenderer.h"
#include "engine/render/TextureCache.h"

namespace jw::render {

namespace {

constexpr const char* kFontDir = "/usr/share/fonts/truetype/dejavu/";

// Any name other than the four aliases is taken as a path and returned unchanged.
std::string FontPath(std::string_view name) {
    if (name == "bold" || name == "DejaVuSans-Bold") return std::string(kFontDir) + "DejaVuSans-Bold.ttf";
    if (name == "regular" || name == "DejaVuSans") return std::string(kFontDir) + "DejaVuSans.ttf";
    return std::string(name);
}

}  // namespace

Graphics::Graphics() : _device(std::make_unique<GlDevice>()) {}

// With no context current, GL calls dispatch to no-ops, so destroying after the context is gone
// leaks the GPU objects with it rather than crashing; Shutdown first frees them properly.
Graphics::~Graphics() = default;

// Calling it again once it has succeeded does nothing. After a failure or a Shutdown it may be
// tried again, since _available is still false then.
bool Graphics::InitOnCurrentContext() {
    if (_available) return true;
    if (!_device->Init()) return false;
    _meshes = std::make_unique<MeshCache>();
    _textures = std::make_unique<TextureCache>();
    _world = std::make_unique<WorldRenderer>();
    _screenRenderer = std::make_unique<ScreenRenderer>();
    // Both Init calls run before either result is tested. If one fails, everything built here is
    // released, so the pointers are never left half set.
    const bool worldOk = _world->Init(*_device);
    const bool screenOk = _screenRenderer->Init(*_device);
    if (!worldOk || !screenOk) {
        spdlog::error("render: built-in shaders failed on {}; rendering stays off", _device->description());
        _world.reset();
        _screenRenderer.reset();
        _meshes.reset();
        _textures.reset();
        return false;
    }
    _available = true;
    return true;
}

// _device is kept, so deviceDescription() can still be called afterwards. Releasing null pointers
// is harmless, which makes this fine when headless or when called twice.
void Graphics::Shutdown() {
    if (_available) _pacer.Reset();
    _world.reset();
    _screenRenderer.reset();
    _meshes.reset();
    _textures.reset();
    _available = false;
}

const std::string& Graphics::deviceDescription() const { return _device->description(); }

void Graphics::SetShadowSoftness(float metres) {
    if (_world) _world->SetShadowSoftness(metres);
}

// Negative sizes become 0, which the full-frame DrawWorld then skips as an empty viewport. The
// statistics restart here, so they stay readable between EndFrame and the next BeginFrame.
void Graphics::BeginFrame(int width, int height) {
    _width = std::max(width, 0);
    _height = std::max(height, 0);
    _screen.Begin(_width, _height);
    _stats = {};
    _inFrame = true;
}

void Graphics::DrawWorld(const CameraView& camera, const LightSetup& light, const RenderList& list) {
    DrawWorld(camera, light, list, Viewport{0, 0, _width, _height});
}

void Graphics::DrawWorld(const CameraView& camera, const LightSetup& light, const RenderList& list,
                         const Viewport& viewport) {
    if (!_available || !_inFrame || viewport.width <= 0 || viewport.height <= 0) return;
    _world->Render(camera, light, list, viewport, *_meshes, *_textures, defaultFont());
    // Added rather than assigned, because a frame may have several cameras: readings of 10 and 15
    // mesh draws leave 25.
    const FrameStats& s = _world->stats();
    _stats.meshDraws += s.meshDraws;
    _stats.shadowDraws += s.shadowDraws;
    _stats.particles += s.particles;
    _stats.lineSegments += s.lineSegments;
    _stats.glyphs += s.glyphs;
    _stats.contactShadows += s.contactShadows;
}

void Graphics::EndFrame() {
    if (!_inFrame) return;
    // Cleared before the headless check so that a frame without GL is closed too, and a second
    // EndFrame does nothing.
    _inFrame = false;
    if (!_available) return;
    _screenRenderer->Render(_screen, *_textures);
    // The caches end their frame only after the 2D pass, which still draws with _textures.
    _meshes->EndFrame();
    _textures->EndFrame();
    _pacer.EndFrame();
}

Image Graphics::ReadFrame() const {
    if (!_available) return {};
    return Screenshot::ReadBack(_width, _height);
}

bool Graphics::SaveScreenshot(const std::string& path, std::string* error) const {
    if (!_available) {
        if (error) *error = path + ": no frame to save (the renderer has no GL context)";
        return false;
    }
    return Screenshot::WritePng(ReadFrame(), path, error);
}

// The cache key is the name as given, so "bold" and "DejaVuSans-Bold" load the same file into two
// entries. The map keeps ownership; callers get a plain pointer.
Font* Graphics::GetFont(std::string_view name) {
    const std::string key(name);
    auto it = _fonts.find(key);
    if (it != _fonts.end()) return it->second.get();
    std::string error;
    auto font = Font::Load(FontPath(name), &error);
    if (!font) spdlog::error("render: font '{}': {}", key, error);
    // A failed load is remembered as null so it is reported once, not every frame.
    return _fonts.emplace(key, std::move(font)).first->second.get();
}

}  // namespace jw::render
