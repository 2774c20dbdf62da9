// UI layout: a rectangle (size, pivot, anchors to the parent's rectangle) that sits alongside an
// object's Transform. Units are canvas units: screen pixels divided by the canvas's scale on an
// overlay, the canvas's local units on a world-space canvas.
//
// The Transform's local position stays the one truth about where the object is, so tweens and
// game code move UI objects as they move anything else. The anchored position is the local
// position measured from the anchors' reference point in the parent's rectangle; when the
// parent's rectangle changes (a new screen size), the layout pass moves the object with its
// anchors so that its anchored position stays.
#pragma once

#include <array>
#include <cstdint>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/component.h"
#include "engine/handle.h"

namespace engine {

struct UiRect {
    glm::vec2 min{0};
    glm::vec2 size{0};
    glm::vec2 max() const { return min + size; }
    glm::vec2 center() const { return min + size * 0.5f; }
    bool contains(glm::vec2 p) const {
        return p.x >= min.x && p.y >= min.y && p.x <= min.x + size.x && p.y <= min.y + size.y;
    }
};

class RectTransform : public Component {
  public:
    static void Reflect(TypeBuilder<RectTransform>& t);

    glm::vec2 anchorMin{0.5f, 0.5f};  // fractions of the parent's rectangle
    glm::vec2 anchorMax{0.5f, 0.5f};
    glm::vec2 pivot{0.5f, 0.5f};    // fraction of this rectangle at the local origin
    glm::vec2 sizeDelta{100, 100};  // size beyond the span of the anchors

    // The local position's x and y measured from the anchors' reference point.
    glm::vec2 anchoredPosition() const;
    void setAnchoredPosition(glm::vec2 p);

    // This rectangle in its own local space: the pivot is at the origin.
    UiRect rect() const;
    glm::vec2 size() const { return rect().size; }
    // World corners: lower left, upper left, upper right, lower right.
    std::array<glm::vec3, 4> worldCorners() const;
    // The rectangle's centre in world space.
    glm::vec3 worldCenter() const;

    // The parent's RectTransform, or nullptr at the top of a UI tree.
    RectTransform* parentRect() const;

    // Layout pass: moves the local position with the anchors' reference point when the parent's
    // rectangle changed since the last pass. A new parent starts a new reference, so re-parenting
    // keeps the position the re-parenting left.
    // Sizes are worked out once in each pass (numbered by the caller from 1), not once for each
    // rectangle below: nothing in a pass resizes a rectangle.
    void followParent(std::uint64_t pass);

    // Joins the layout pass.
    void Awake() override;

  private:
    glm::vec2 anchorReference() const;  // in the parent's local space, now
    glm::vec2 anchorReference(std::uint64_t pass) const;
    glm::vec2 sizeIn(std::uint64_t pass) const;

    bool hasReference_ = false;
    glm::vec2 reference_{0};  // the reference point the local position is measured from
    Handle<Transform> referenceParent_;
    // The parent's rectangle as last looked up; asked again when the parent changes or it goes.
    mutable Handle<RectTransform> parentRect_;
    mutable std::uint64_t sizePass_ = 0;  // the layout pass passSize_ was worked out in
    mutable glm::vec2 passSize_{0};
};

}  // namespace engine
