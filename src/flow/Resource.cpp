// Registration of the resource counter.
#include "flow/Resource.h"

using Tovik::Common::Resource;

HOLDFAST_REGISTER_COMPONENT_AS(Resource, "Resource");

void Resource::Reflect(engine::TypeBuilder<Resource>& t) {
    t.field("totalAmount", &Resource::totalAmount);
    // Scene bindings add through the same SaturatingAdd call as C++ callers, so both treat large
    // totals alike.
    t.op("IncreaseResource", &Resource::IncreaseResource);
}
