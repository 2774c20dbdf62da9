// The lane stress scene: the director, the wall, the soldiers and the layers' pairing.
#include "stress/LaneStressScene.h"

#include "engine/camera/camera.h"
#include "engine/game_object.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/physics_world.h"
#include "engine/transform.h"
#include "engine/world.h"
#include "stress/LaneLook.h"
#include "stress/LaneStressDirector.h"
#include "stress/LaneWall.h"

namespace {

// Builds the lane scene when the world runs the registered builder: first the layer pairing, then
// the director, the wall that reports to it and the soldiers. Looks, ground and camera are added
// only with config.visuals, so the same play runs without them. Build comes last, when the objects
// above are in place, and the lookup at the end gives other code the running director.
constexpr engine::Color kBlue{0.25f, 0.4f, 0.9f}, kStone{0.6f, 0.6f, 0.55f},
    kGrass{0.35f, 0.55f, 0.3f};

}  // namespace

void registerLaneStressScene(engine::World& world, const LaneStressConfig& config) {
    // The config is captured by value because the builder may run after the caller's object, or
    // the default temporary, is gone.
    world.registerScene("LaneStress", [config](engine::World& w) {
        // Only walkers can raise an event with a wall or a shot, so nothing else is ever paired.
        auto& physics = w.system<engine::PhysicsWorld>();
        // Both rows are written for each layer, so the wall and shot pair is switched off from
        // either side. Walker against walker is not set here.
        for (int layer = 0; layer < engine::PhysicsWorld::kLayerCount; ++layer) {
            const bool walkers = layer == LaneStressConfig::kWalkerLayer;
            physics.setLayerCollision(LaneStressConfig::kWallLayer, layer, walkers);
            physics.setLayerCollision(LaneStressConfig::kProjectileLayer, layer, walkers);
        }

        engine::GameObject& root = w.createObject("LaneStress");
        auto& director = root.addComponent<LaneStressDirector>();

        engine::GameObject& wall = w.createObject("Wall");
        wall.setLayer(LaneStressConfig::kWallLayer);
        // The walk tween ends at z = 0, so the wall stands there to catch a walker as it arrives.
        wall.transform().setPosition({0, 1, 0.5f});
        auto& box = wall.addComponent<engine::BoxCollider>();
        box.setSize({80, 6, 1});
        box.setTrigger(true);
        wall.addComponent<LaneWall>().director = director;

        // Positions come from the director's own array, so these objects stand where it measures
        // from.
        for (const glm::vec3& p : LaneStressDirector::kSoldiers) {
            engine::GameObject& s = w.createObject("Soldier");
            s.setLayer(LaneStressConfig::kSoldierLayer);
            s.transform().setPosition(p);
            if (config.visuals) addLaneLook(s, engine::PrimitiveMesh::Capsule, {1, 0.5f, 1}, kBlue);
        }
        if (config.visuals) {
            addLaneLook(wall, engine::PrimitiveMesh::Box, {80, 1, 1}, kStone);
            engine::GameObject& ground = w.createObject("Ground");
            ground.transform().setPosition({0, 0, 50});
            addLaneLook(ground, engine::PrimitiveMesh::Plane, {4, 1, 12}, kGrass);
            // From behind the soldiers, looking down the lane.
            engine::GameObject& eye = w.createObject("Camera");
            eye.setTag("MainCamera");
            eye.transform().setPosition({0, 28, -22});
            eye.transform().lookAt({0, 0, 35});
            eye.addComponent<engine::Camera>().farClipPlane = 300;
        }
        director.Build(config);
    });
}

LaneStressDirector* laneStressDirector(engine::World& world) {
    if (world.sceneName() != "LaneStress") return nullptr;
    return world.findObjectOfType<LaneStressDirector>();
}
