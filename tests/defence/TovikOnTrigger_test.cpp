// Trigger volumes: only the chosen layer gets through, and `complete` stops entries but not exits.
#include <gtest/gtest.h>

#include "defence/TovikOnTrigger.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/probe.h"
#include "engine/transform.h"
#include "engine/world.h"

namespace {

// Counts the operations that get past the layer test; the base still raises the channels.
class RecordingTrigger : public Tovik::Common::TovikOnTrigger {
  public:
    static void Reflect(engine::TypeBuilder<RecordingTrigger>& t) {
        t.base<Tovik::Common::TovikOnTrigger>();
    }
    int enters = 0, exits = 0, stays = 0;
    void SetComplete(bool c) { complete = c; }

  protected:
    void OnEnter(engine::GameObject& o) override {
        ++enters;
        TovikOnTrigger::OnEnter(o);
    }
    void OnExit(engine::GameObject& o) override {
        ++exits;
        TovikOnTrigger::OnExit(o);
    }
    void OnStay(engine::GameObject& o) override {
        ++stays;
        TovikOnTrigger::OnStay(o);
    }
};
HOLDFAST_REGISTER_COMPONENT(RecordingTrigger);

struct TriggerLane {
    TriggerLane() : world(quietWorld()) {
        engine::GameObject& volume = world.createObject("Volume");
        volume.addComponent<engine::BoxCollider>().setTrigger(true);
        trigger = &volume.addComponent<RecordingTrigger>();
        trigger->layer = 11;
        trigger->enterEvent.add(volume, [this] { ++enterRaised; });
        trigger->exitEvent.add(volume, [this] { ++exitRaised; });
    }
    // A body on `layer` that starts far off, comes into the volume for `inside` steps, and leaves.
    void PassThrough(int layer, int inside) {
        engine::GameObject& visitor = world.createObject("Visitor");
        visitor.setLayer(layer);
        visitor.transform().setPosition({0, 0, 10});
        visitor.addComponent<engine::BoxCollider>();
        visitor.addComponent<engine::Rigidbody>().setKinematic(true);
        world.frame(0.02f);
        visitor.transform().setPosition({0, 0, 0});
        for (int i = 0; i < inside; ++i) world.frame(0.02f);
        visitor.transform().setPosition({0, 0, 10});
        world.frame(0.02f);
        world.destroy(visitor);
        world.frame(0.02f);
    }
    engine::World world;
    RecordingTrigger* trigger = nullptr;
    int enterRaised = 0, exitRaised = 0;
};

TEST(TovikOnTrigger, OnlyTheChosenLayerAndEntriesOnlyWhileNotComplete) {
    struct Case {
        int layer;
        bool complete;
        int enters, exits, minStays;
    };
    const Case cases[] = {
        {11, false, 1, 1, 3},  // the right layer: every operation, once per contact step
        {12, false, 0, 0, 0},  // any other layer: nothing, not even the channels
        {0, false, 0, 0, 0},
        {11, true, 0, 1, 3},  // complete: the entry is ignored, the stay and the exit are not
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "layer " << c.layer << " complete " << c.complete);
        TriggerLane lane;
        lane.trigger->SetComplete(c.complete);
        lane.PassThrough(c.layer, 4);
        EXPECT_EQ(lane.trigger->enters, c.enters);
        EXPECT_EQ(lane.enterRaised, c.enters);
        EXPECT_EQ(lane.trigger->exits, c.exits);
        EXPECT_EQ(lane.exitRaised, c.exits);
        EXPECT_GE(lane.trigger->stays, c.minStays);
        if (c.minStays == 0) {
            EXPECT_EQ(lane.trigger->stays, 0);
        }
    }
}

}  // namespace
