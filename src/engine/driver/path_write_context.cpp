// Writing field values for the driver.
#include "engine/driver/path_write_context.h"

#include "engine/asset.h"
#include "engine/object_path.h"

namespace engine {

// Turns references into JSON field values: an object becomes its path, an asset its name, and a
// null pointer becomes JSON null.
Json PathWriteContext::objectPath(const GameObject* object) const {
    if (!object) return nullptr;
    return engine::objectPath(*object);
}

Json PathWriteContext::assetName(const Asset* asset) const {
    if (!asset) return nullptr;
    return asset->assetName();
}

}  // namespace engine
