// Writing field values for the driver: references as object paths, data assets by name.
#pragma once

#include "engine/reflect/contexts.h"

namespace engine {

class PathWriteContext : public WriteContext {
  public:
    Json objectPath(const GameObject* object) const override;
    Json assetName(const Asset* asset) const override;
};

}  // namespace engine
