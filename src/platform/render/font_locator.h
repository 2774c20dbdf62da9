// Finds the game's font file through fontconfig (DejaVu Sans, from Debian's fonts-dejavu-core).
#pragma once

#include <string>

namespace platform {

// The path of the regular or bold face, or empty when fontconfig knows no usable font.
std::string findFontFile(bool bold);

}  // namespace platform
