// The channel type that carries one world-space ray (a touch or the held mouse button).
#pragma once

#include "core/Channel.h"
#include "engine/camera/ray.h"

namespace Tovik::Common {

class RayEvent : public Channel<engine::Ray> {};

}  // namespace Tovik::Common
