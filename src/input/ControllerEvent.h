// The channel type that carries one 2D vector (a moving touch's movement in screen pixels).
#pragma once

#include <glm/vec2.hpp>

#include "core/Channel.h"

namespace Tovik::Common {

class ControllerEvent : public Channel<glm::vec2> {};

}  // namespace Tovik::Common
