// Debian ships stb as a shared library; the browser build compiles the one part it uses.
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>
