// The browser build draws through WebGL 2, which is OpenGL ES 3.0: the desktop's GL loader has
// nothing to load there, and the renderer's calls are the ES 3.0 subset. The two questions the
// renderer asks the loader have fixed answers.
#pragma once

#include <GLES3/gl3.h>

inline bool epoxy_is_desktop_gl() { return false; }
inline int epoxy_gl_version() { return 30; }
