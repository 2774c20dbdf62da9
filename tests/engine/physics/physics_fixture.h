// A small world for the physics tests: objects with colliders, bodies and call recorders.
#pragma once

#include <string>
#include <vector>

#include "engine/physics/box_collider.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/contact_recorder.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/sphere_collider.h"
#include "engine/probe.h"

// Builds a small physics world for a test and collects what its contact recorders hear. The
// helpers add objects, bodies and colliders to one world, and each recorder attached through
// record() writes to the shared call list. A test sets up its objects, then runs frame() for the
// calls of one frame, or take() for those made between frames.
enum class Body { None, Kinematic, Dynamic };

struct PhysicsScene {
    engine::World world{quietWorld()};
    std::vector<std::string> calls;

    engine::GameObject& object(const std::string& name, const glm::vec3& position,
                               Body body = Body::None) {
        auto& o = world.createObject(name);
        o.transform().setPosition(position);
        if (body != Body::None) {
            auto& rb = o.addComponent<engine::Rigidbody>();
            rb.setKinematic(body == Body::Kinematic);
            // With gravity on, a single step would add -0.1962 to the y velocity and spoil the
            // exact positions tests expect from the velocity they set.
            rb.useGravity = false;
        }
        return o;
    }
    engine::SphereCollider& sphere(engine::GameObject& o, float radius, bool trigger) {
        auto& c = o.addComponent<engine::SphereCollider>();
        c.setRadius(radius);
        c.setTrigger(trigger);
        return c;
    }
    engine::BoxCollider& box(engine::GameObject& o, const glm::vec3& size, bool trigger) {
        auto& c = o.addComponent<engine::BoxCollider>();
        c.setSize(size);
        c.setTrigger(trigger);
        return c;
    }
    // A trigger box named Gate, its calls recorded as "gate".
    engine::GameObject& gate(const glm::vec3& position, const glm::vec3& size = {1, 1, 1}) {
        auto& o = object("Gate", position);
        box(o, size, true);
        record(o, "gate");
        return o;
    }
    // A walker: kinematic body and an upright capsule, radius 0.25, height 1.
    engine::GameObject& walker(const std::string& name, const glm::vec3& position) {
        auto& o = object(name, position, Body::Kinematic);
        auto& c = o.addComponent<engine::CapsuleCollider>();
        c.setRadius(0.25f);
        c.setHeight(1);
        return o;
    }
    ContactRecorder& record(engine::GameObject& o, const std::string& label) {
        auto& r = o.addComponent<ContactRecorder>();
        // Recorders keep a pointer into this scene, so it must not be copied or moved once one is
        // attached.
        r.out = &calls;
        r.label = label;
        return r;
    }
    engine::PhysicsWorld& physics() { return world.system<engine::PhysicsWorld>(); }

    // One frame of exactly one physics step; answers the trigger calls it made.
    std::vector<std::string> frame() {
        // Drops calls made since the last frame, such as the Exit from disabling a collider; call
        // take() first to see them.
        calls.clear();
        world.frame(engine::Time::kFixedDelta);
        return std::move(calls);
    }
    // Runs no step, and moving the list out leaves it empty, so a second take() returns nothing.
    std::vector<std::string> take() { return std::move(calls); }
};

using Calls = std::vector<std::string>;
