// The draw uses the run's seeded generator, so a replayed run grows the same scenery.
#include "presentation/RandomGenerator.h"

#include "engine/transform.h"
#include "engine/world.h"

// Draws one index from the world's random generator at start and instantiates that entry with this
// transform's position and rotation; an empty list places nothing and makes no draw.
HOLDFAST_REGISTER_COMPONENT(RandomGenerator);

void RandomGenerator::Reflect(engine::TypeBuilder<RandomGenerator>& t) {
    t.field("objects", &RandomGenerator::objects);
}

void RandomGenerator::Start() {
    if (objects.empty()) return;
    const int last = static_cast<int>(objects.size()) - 1;
    const auto index = static_cast<std::size_t>(world().random().rangeInclusive(0, last));
    engine::GameObject* chosen = objects[index].get();
    // An empty entry still takes part in the draw, so it uses up the choice and is not replaced by
    // another.
    if (!chosen) {
        world().log().warningf("RandomGenerator on {}: objects[{}] is none; nothing placed",
                               gameObject().name(), index);
        return;
    }
    world().instantiate(*chosen, transform().position(), transform().rotation());
}
