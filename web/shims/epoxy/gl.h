// The browser's WebGL2 is OpenGL ES 3.0 with every entry point linked in, so there is nothing to
// load: the renderer's desktop includes land here and see the ES 3.0 headers.
#pragma once
#include <GLES3/gl3.h>
inline int epoxy_gl_version() { return 30; }
inline bool epoxy_is_desktop_gl() { return false; }
