/*
 * Checks that the current GL context is recent enough and records its dialect, version,
 * description and shader header. Init clears the ready flag first and sets it only after both
 * checks pass, so a failed call leaves ok() false, even if a version failure has already updated
 * the dialect and description.
 */
#include "engine/render/GlDevice.h"

#include <epoxy/gl.h>
#include <spdlog/spdlog.h>

namespace jw::render {

std::string GlDevice::HeaderFor(bool gles) {
    if (gles) {
        return "#version 300 es\n"
               "precision highp float;\n"
               "precision highp int;\n"
               "precision highp sampler2D;\n"
               "precision highp sampler2DShadow;\n";
    }
    return "#version 330 core\n";
}

bool GlDevice::Init() {
    _ok = false;
    const GLubyte* versionText = glGetString(GL_VERSION);
    if (!versionText) {
        spdlog::warn("render: no GL context is current; rendering stays off");
        return false;
    }
    _gles = !epoxy_is_desktop_gl();
    _version = epoxy_gl_version();
    const GLubyte* rendererText = glGetString(GL_RENDERER);
    _description = std::string(reinterpret_cast<const char*>(versionText)) + " on " +
                   (rendererText ? reinterpret_cast<const char*>(rendererText) : "unknown renderer");
    // epoxy reports ten times the major version plus the minor, so desktop GL 3.2 reads as 32 and
    // is refused.
    const int needed = _gles ? 30 : 33;
    if (_version < needed) {
        spdlog::error("render: GL context is {} but {} {}.{} is needed; rendering stays off", _description,
                      _gles ? "GLES" : "GL", needed / 10, needed % 10);
        return false;
    }
    _header = HeaderFor(_gles);
    _ok = true;
    spdlog::info("render: {}", _description);
    return true;
}

}  // namespace jw::render
