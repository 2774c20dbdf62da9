// Random props: one object of the list placed where the generator stands, the same one for the
// same seed; an empty list places nothing.
#include <gtest/gtest.h>

#include "engine/probe.h"
#include "engine/transform.h"
#include "presentation/RandomGenerator.h"

namespace {

// The names of the objects placed by `generators` generators over three props, with this seed.
std::vector<std::string> placed(std::uint64_t seed, int props, int generators = 8) {
    engine::WorldOptions o = quietWorld();
    o.seed = seed;
    engine::World w(o);
    std::vector<engine::Handle<engine::GameObject>> list;
    for (int i = 0; i < props; ++i) {
        auto& prop = w.createObject("Prop" + std::to_string(i));
        prop.setActive(false);  // stands for a template: never in the scene itself
        list.emplace_back(&prop);
    }
    for (int g = 0; g < generators; ++g) {
        auto& spot = w.createObject("Spot");
        spot.transform().setPosition({static_cast<float>(g), 0, 7});
        spot.transform().setRotation(glm::angleAxis(glm::radians(90.f), glm::vec3(0, 1, 0)));
        spot.addComponent<RandomGenerator>().objects = list;
    }
    const std::size_t before = w.objects().size();
    w.frame(1.f / 60);
    std::vector<std::string> out;
    for (std::size_t i = before; i < w.objects().size(); ++i) {
        const engine::GameObject& copy = *w.objects()[i];
        EXPECT_EQ(copy.transform().parent(), nullptr);
        EXPECT_NEAR(copy.transform().position().z, 7, 1e-5f);
        EXPECT_NEAR(glm::dot(copy.transform().forward(), glm::vec3(1, 0, 0)), 1, 1e-5f);
        out.push_back(copy.name());
    }
    return out;
}

}  // namespace

TEST(RandomGenerator, OneObjectIsAlwaysPlacedWhereTheGeneratorStands) {
    EXPECT_EQ(placed(1, 1), std::vector<std::string>(8, "Prop0"));
}

TEST(RandomGenerator, TheSameSeedGrowsTheSameSceneryAndEveryPropCanComeUp) {
    const auto a = placed(7, 3, 30);
    EXPECT_EQ(a, placed(7, 3, 30));
    for (const char* name : {"Prop0", "Prop1", "Prop2"})
        EXPECT_NE(std::find(a.begin(), a.end(), name), a.end()) << name;
}

TEST(RandomGenerator, AnEmptyListPlacesNothing) {
    EXPECT_TRUE(placed(1, 0).empty());
}
