// What the automation driver's click, press and screen commands do on the UI layer
// (ui_commands.cpp puts them in the driver's table).
#pragma once

#include <optional>
#include <string>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

namespace engine {
class World;
class GameObject;
}  // namespace engine

namespace engine::ui {

// Presses and releases the button on `object` through the UI event system, as a pointer would,
// at once. Answers false with `error` set when the object is inactive, has no button, or the
// button is not interactable.
bool clickButton(World& world, GameObject& object, std::string& error);

struct ScreenPlacement {
    glm::vec3 point{0};  // x, y in screen pixels from the lower left; z the depth along the view
    std::optional<glm::vec4> rect;  // UI graphics and rectangles: x, y, width, height in pixels
    glm::vec2 center{0};            // where a press should land: the rectangle's centre if any
};
// Where `object` is on screen: through its canvas for UI objects (an overlay's depth is 0),
// through the main camera otherwise. Answers nothing, with `error` set, when no camera sees it.
std::optional<ScreenPlacement> screenOf(World& world, GameObject& object, std::string& error);

}  // namespace engine::ui
