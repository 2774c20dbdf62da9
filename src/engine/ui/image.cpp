// Images.
#include "engine/ui/image.h"

namespace engine {

// Registers Image and lists its own fields for reflection on top of those of its base, Graphic.
HOLDFAST_REGISTER_COMPONENT(Image);

void Image::Reflect(TypeBuilder<Image>& t) {
    t.base<Graphic>()
        .field("sprite", &Image::sprite)
        .field("type", &Image::type)
        .field("fillMethod", &Image::fillMethod)
        .field("fillAmount", &Image::fillAmount)
        .field("preserveAspect", &Image::preserveAspect);
}

}  // namespace engine
