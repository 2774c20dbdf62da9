// Mesh selection: out of view is left out, small on screen is coarse, and nothing that can show
// is lost.
#include "platform/render/mesh_selection.h"

#include <gtest/gtest.h>
#include <glm/gtc/matrix_transform.hpp>

namespace {

using platform::Detail;
using platform::Primitive;

TEST(MeshSelection, CullsWhatCannotShowAndCoarsensWhatIsSmall) {
    // The game's camera at the origin looking down +z (its view flips z), portrait 60°.
    const glm::mat4 view = glm::scale(glm::mat4(1), glm::vec3(1, 1, -1));
    const glm::mat4 projection = glm::perspective(glm::radians(60.f), 720.f / 1280, 0.3f, 300.f);
    // At z = 10.5, the far side of a unit box at z = 10, the view reaches x = 3.41 and y = 6.06.
    struct Case {
        const char* name;
        Primitive mesh;
        glm::vec3 at;
        float scale;
        glm::ivec2 pixels;
        std::optional<Detail> want;
    } cases[] = {
        {"near capsule", Primitive::Capsule, {0, 0, 10}, 1, {720, 1280}, Detail::Full},
        {"far capsule", Primitive::Capsule, {0, 0, 200}, 1, {720, 1280}, Detail::Coarse},
        {"far capsule, 5x screenshot",
         Primitive::Capsule,
         {0, 0, 200},
         1,
         {3600, 6400},
         Detail::Full},
        {"far but large sphere", Primitive::Sphere, {0, 0, 200}, 20, {720, 1280}, Detail::Full},
        {"far box stays whole", Primitive::Box, {0, 0, 200}, 1, {720, 1280}, Detail::Full},
        {"behind the eye", Primitive::Sphere, {0, 0, -5}, 1, {720, 1280}, std::nullopt},
        {"past the far plane", Primitive::Sphere, {0, 0, 302}, 1, {720, 1280}, std::nullopt},
        {"about the eye", Primitive::Capsule, {0, 0, 0}, 1, {720, 1280}, Detail::Full},
        {"edge just inside", Primitive::Capsule, {3.7f, 0, 10}, 1, {720, 1280}, Detail::Full},
        {"edge just outside", Primitive::Capsule, {4.f, 0, 10}, 1, {720, 1280}, std::nullopt},
        {"below the view", Primitive::Box, {0, -6.7f, 10}, 1, {720, 1280}, std::nullopt},
        {"a floor under it all", Primitive::Plane, {0, -3, 50}, 40, {720, 1280}, Detail::Full},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const platform::MeshSelection selection(projection * view, projection, c.pixels);
        const glm::mat4 model = glm::scale(glm::translate(glm::mat4(1), c.at), glm::vec3(c.scale));
        EXPECT_EQ(selection.select(c.mesh, model), c.want);
    }
}

TEST(MeshSelection, ATurnedShapeIsJudgedByItsTurnedBox) {
    // A capsule 10 long lying along x, its centre out of view to the right: its end still shows.
    const glm::mat4 view = glm::scale(glm::mat4(1), glm::vec3(1, 1, -1));
    const glm::mat4 projection = glm::perspective(glm::radians(60.f), 720.f / 1280, 0.3f, 300.f);
    const platform::MeshSelection selection(projection * view, projection, {720, 1280});
    glm::mat4 model = glm::translate(glm::mat4(1), {7, 0, 10});
    model = glm::rotate(model, glm::radians(90.f), {0, 0, 1});
    EXPECT_TRUE(selection.select(Primitive::Capsule, glm::scale(model, {1, 5, 1})));
    EXPECT_FALSE(selection.select(Primitive::Capsule, model));
}

}  // namespace
