// Text labels.
#include "engine/ui/text.h"

namespace engine {

// Registers the text label component and exposes its string and styling fields to reflection,
// along with Graphic's own.
HOLDFAST_REGISTER_COMPONENT(Text);

void Text::Reflect(TypeBuilder<Text>& t) {
    t.base<Graphic>()
        .field("text", &Text::text)
        .field("fontSize", &Text::fontSize)
        .field("alignment", &Text::alignment)
        .field("bold", &Text::bold);
}

}  // namespace engine
