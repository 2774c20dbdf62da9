// Images: a named sprite (or a plain rectangle when the name is empty) in the graphic's colour,
// optionally filled only in part (progress bars, cooldowns).
#pragma once

#include <string>

#include "engine/reflect/field_codec.h"
#include "engine/ui/graphic.h"

namespace engine {

enum class ImageType { Simple, Filled };
enum class FillMethod { Horizontal, Vertical };

class Image : public Graphic {
  public:
    static void Reflect(TypeBuilder<Image>& t);

    std::string sprite;
    ImageType type = ImageType::Simple;
    FillMethod fillMethod = FillMethod::Horizontal;
    float fillAmount = 1;  // Filled: the share shown, from the left or the bottom
    bool preserveAspect = false;

    const char* kind() const override { return "Image"; }
};

}  // namespace engine

HOLDFAST_ENUM_NAMES(engine::ImageType, "Simple", "Filled");
HOLDFAST_ENUM_NAMES(engine::FillMethod, "Horizontal", "Vertical");
