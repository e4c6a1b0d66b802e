#pragma once
// What the GL context current on this thread can do, read once when the renderer starts on it:
// desktop 3.3 core or GLES 3.0, and the version header every built-in shader is compiled with.

#include <string>

namespace jw::render {

class GlDevice {
public:
    // Reads the current context. False (with the reason logged) when there is none or it is older
    // than GL 3.3 / GLES 3.0; the renderer then stays in its headless state.
    bool Init();

    bool ok() const { return _ok; }
    bool isGles() const { return _gles; }
    int version() const { return _version; }  // 33, 45, 30 (ES) ...
    // "#version 330 core" or "#version 300 es" plus default precisions; ends with a newline.
    const std::string& shaderHeader() const { return _header; }
    const std::string& description() const { return _description; }

    // The header for a given dialect, so the ES variant can be checked on a desktop context too.
    static std::string HeaderFor(bool gles);

private:
    bool _ok = false;
    bool _gles = false;
    int _version = 0;
    std::string _header;
    std::string _description;
};

}  // namespace jw::render
