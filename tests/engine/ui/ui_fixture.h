// A world with helpers to build canvases, graphics and cameras for the UI tests.
#pragma once

#include <string>

#include <gtest/gtest.h>

#include "engine/camera/camera.h"
#include "engine/game_object.h"
#include "engine/probe.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic_raycaster.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_events.h"
#include "engine/world.h"

// Builds canvases, rectangles, images and cameras in one world per test, then drives that world by
// hand. Objects are made through the world and handed back as references. Nothing advances until a
// frame runs: the touch helpers queue input and step the world, while hit queries read its present
// state without stepping it.
class UiFixture : public ::testing::Test {
  protected:
    engine::World world{quietWorld()};

    engine::Canvas& overlay(const std::string& name = "HUD", int sortingOrder = 0) {
        engine::GameObject& o = world.createObject(name);
        auto& c = o.addComponent<engine::Canvas>();
        c.sortingOrder = sortingOrder;
        o.addComponent<engine::GraphicRaycaster>();
        return c;
    }

    // A rectangle of `size` canvas units at `at` from its anchors (the parent's centre by default).
    engine::GameObject& rect(engine::GameObject& parent, const std::string& name, glm::vec2 at,
                             glm::vec2 size) {
        engine::GameObject& o = world.createObject(name, &parent.transform());
        auto& r = o.addComponent<engine::RectTransform>();
        r.setSizeDelta(size);
        // Measured from the anchors: on a 1080 x 1920 overlay, {-300, 0} with size {200, 100}
        // under the root spans x from 140 to 340 pixels.
        r.setAnchoredPosition(at);
        return o;
    }
    engine::Image& image(engine::GameObject& parent, const std::string& name, glm::vec2 at,
                         glm::vec2 size) {
        // The rectangle is added and placed before the image joins the same object.
        return rect(parent, name, at, size).addComponent<engine::Image>();
    }

    engine::Camera& camera(glm::vec3 position, glm::vec3 lookAt) {
        engine::GameObject& o = world.createObject("Main Camera");
        o.setTag("MainCamera");
        o.transform().setPosition(position);
        o.transform().lookAt(lookAt);
        return o.addComponent<engine::Camera>();
    }

    void frame() { world.frame(1.f / 60); }
    void touch(int finger, engine::TouchPhase phase, glm::vec2 at) {
        engine::Touch t;
        t.fingerId = finger;
        t.phase = phase;
        t.position = at;
        world.input().queueTouch(t);
        // The frame runs before returning, so a test can check the outcome at once, and two calls
        // never share a frame.
        frame();
    }
    // Down on one frame, up on the next.
    void tap(glm::vec2 at) {
        touch(0, engine::TouchPhase::Began, at);
        touch(0, engine::TouchPhase::Ended, at);
    }

    std::vector<std::string> namesAt(glm::vec2 screen) {
        std::vector<std::string> out;
        for (const auto& h : world.system<engine::UiEvents>().raycastAll(screen))
            out.push_back(h.gameObject->name());
        // Keeps the raycast's own order, front-most first, which tests compare exactly; no hit
        // gives an empty list.
        return out;
    }
};
