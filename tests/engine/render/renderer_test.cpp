// Renderers: the own-material rule, template copies, and skinned renderers following animators.
#include <gtest/gtest.h>

#include "engine/anim/animator.h"
#include "engine/anim/animator_system.h"
#include "engine/probe.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/skinned_mesh_renderer.h"
#include "engine/tween/tweens.h"

using engine::Color;
using engine::MeshRenderer;
using engine::World;

TEST(MeshRenderer, EachRendererTintsItsOwnInstanceNeverTheSharedMaterial) {
    World w(quietWorld());
    engine::Material body;
    body.color = {0.2f, 0.6f, 0.2f, 1};
    body.setAssetName("ZombieSkin");
    w.registerTemplate("Zombie", [&](World&, engine::GameObject& root) {
        root.addComponent<engine::SkinnedMeshRenderer>().setSharedMaterial(&body);
    });
    auto& a = w.instantiate(*w.findTemplate("Zombie"));
    auto& b = w.instantiate(*w.findTemplate("Zombie"));
    // The template added a SkinnedMeshRenderer, so this lookup by MeshRenderer must also match
    // derived classes.
    auto* ra = a.getComponent<MeshRenderer>();
    auto* rb = b.getComponent<MeshRenderer>();
    ASSERT_TRUE(ra && rb);
    EXPECT_EQ(ra->sharedMaterial(), &body);  // copies share the asset until one asks for its own
    // The first call of material() makes the instance as a copy of the shared asset; later calls
    // return the same object, so the reference stays good for the tween below.
    engine::Material& mine = ra->material();
    EXPECT_EQ(&ra->material(), &mine);  // made once
    EXPECT_NE(&mine, &body);
    EXPECT_EQ(mine.color, body.color);
    // 0.25 s is 16 frames of 1/64 s; the 20 run below leave room to spare, so the colour can be
    // compared with the end value exactly.
    engine::tween::color(w, mine, {0.5f, 0.5f, 0.5f, 1}, 0.25f);
    for (int i = 0; i < 20; ++i) w.frame(1.f / 64);
    EXPECT_EQ(ra->renderColor(), (Color{0.5f, 0.5f, 0.5f, 1}));
    EXPECT_EQ(rb->renderColor(), body.color);
    EXPECT_EQ(body.color, (Color{0.2f, 0.6f, 0.2f, 1}));
    // Reading through renderColor() must not create an instance; material() is the call that does.
    EXPECT_FALSE(rb->hasOwnMaterial());
    // Without any material the renderer's own colour is the start of its instance.
    auto& plain = w.createObject("Plain").addComponent<MeshRenderer>();
    plain.color = {1, 0, 0, 1};
    EXPECT_EQ(plain.renderColor(), (Color{1, 0, 0, 1}));
    EXPECT_EQ(plain.material().color, (Color{1, 0, 0, 1}));
}

TEST(MeshRenderer, TweensOfAnInstanceDieWithItsRenderer) {
    World w(quietWorld());
    auto& o = w.createObject("Enemy");
    auto& r = o.addComponent<MeshRenderer>();
    // Lasts 1 s, far beyond the three frames run here, so the tween can be inactive at the end
    // only because its renderer went.
    auto flash = engine::tween::color(w, r.material(), {1, 0, 0, 1}, 1);
    w.frame(1.f / 64);
    w.destroy(o);
    w.frame(1.f / 64);
    w.frame(1.f / 64);  // must not write to the freed material
    EXPECT_FALSE(flash.active());
}

TEST(SkinnedMeshRenderer, DrawsThePoseOfTheAnimatorOnItsModel) {
    World w(quietWorld());
    auto c = engine::AnimatorController::fromJson(engine::Json::parse(R"({"layers": [{
        "states": [{"name": "Zombie Run", "length": 1, "pose": "walk"},
                   {"name": "Death0", "length": 1, "pose": "deathBack", "loop": false}],
        "transitions": [{"from": "Zombie Run", "to": "Death0", "trigger": "death0"}]}]})"),
                                                  "z");
    w.system<engine::AnimatorSystem>().addController("z", c);
    auto& enemy = w.createObject("Enemy");
    auto& model = w.createObject("Model", &enemy.transform());
    auto& animator = model.addComponent<engine::Animator>();
    animator.controller = "z";
    auto& body =
        w.createObject("Body", &model.transform()).addComponent<engine::SkinnedMeshRenderer>();
    // The renderer sits on a child of the model, so the animator is found by going up the parents.
    EXPECT_EQ(body.poseAnimator(), &animator);
    // With a start of 2.5 in a looping state of length 1, two whole turns drop out and the phase
    // is 0.5. Pose and phase are readable before a frame has run.
    animator.play("Zombie Run", 0, 2.5f);
    EXPECT_EQ(body.pose(), "walk");
    EXPECT_FLOAT_EQ(body.posePhase(), 0.5f);
    animator.setTrigger("death0");
    w.frame(1.f / 64);
    EXPECT_EQ(body.pose(), "deathBack");
    // No animator stands on this object or above it, so pose() must answer without one.
    auto& lone = w.createObject("Lone").addComponent<engine::SkinnedMeshRenderer>();
    EXPECT_EQ(lone.pose(), "");
}
