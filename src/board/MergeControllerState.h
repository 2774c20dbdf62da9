// The two states of the selection controller.
#pragma once

#include "engine/reflect/field_codec.h"

enum class MergeControllerState { Idle = 0, Selected = 1 };
HOLDFAST_ENUM_NAMES(MergeControllerState, "Idle", "Selected");
