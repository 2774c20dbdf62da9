// Text labels: a string drawn in the graphic's colour, at a size in canvas units, aligned within
// the rectangle.
#pragma once

#include <string>

#include "engine/reflect/field_codec.h"
#include "engine/ui/graphic.h"

namespace engine {

enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};

class Text : public Graphic {
  public:
    static void Reflect(TypeBuilder<Text>& t);

    std::string text;
    int fontSize = 40;
    TextAnchor alignment = TextAnchor::MiddleCenter;
    bool bold = false;

    const char* kind() const override { return "Text"; }
};

}  // namespace engine

HOLDFAST_ENUM_NAMES(engine::TextAnchor, "UpperLeft", "UpperCenter", "UpperRight", "MiddleLeft",
                    "MiddleCenter", "MiddleRight", "LowerLeft", "LowerCenter", "LowerRight");
