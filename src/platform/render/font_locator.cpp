// Font lookup: fontconfig first, then the path Debian installs DejaVu Sans at.
#include "platform/render/font_locator.h"

#include <filesystem>

#ifndef __EMSCRIPTEN__
#include <fontconfig/fontconfig.h>
#endif

namespace platform {

std::string findFontFile(bool bold) {
    std::string path;
#ifndef __EMSCRIPTEN__
    // A configuration of our own, destroyed afterwards: the library's global one would stay
    // allocated for the life of the process.
    if (FcConfig* config = FcInitLoadConfigAndFonts()) {
        FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>(
            bold ? "DejaVu Sans:style=Bold" : "DejaVu Sans:style=Book"));
        FcConfigSubstitute(config, pattern, FcMatchPattern);
        FcDefaultSubstitute(pattern);
        FcResult result = FcResultNoMatch;
        FcPattern* match = FcFontMatch(config, pattern, &result);
        if (match) {
            FcChar8* file = nullptr;
            // Only TrueType/OpenType files will open in SDL_ttf.
            if (FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch && file) {
                const std::string p = reinterpret_cast<const char*>(file);
                if (p.ends_with(".ttf") || p.ends_with(".otf") || p.ends_with(".TTF")) path = p;
            }
            FcPatternDestroy(match);
        }
        FcPatternDestroy(pattern);
        FcConfigDestroy(config);
    }
#endif
    // The browser build packs Debian's DejaVu files at these same paths.
    if (path.empty()) {
        const char* fallback = bold ? "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"
                                    : "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
        std::error_code ec;
        if (std::filesystem::exists(fallback, ec)) path = fallback;
    }
    return path;
}

}  // namespace platform
