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
#include <cstddef>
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

    // The layout's inputs, behind setters so that the layout pass lays out again only what a
    // change can move: this rectangle and the ones below it.
    glm::vec2 anchorMin() const { return anchorMin_; }  // fractions of the parent's rectangle
    void setAnchorMin(glm::vec2 v);
    glm::vec2 anchorMax() const { return anchorMax_; }
    void setAnchorMax(glm::vec2 v);
    glm::vec2 pivot() const { return pivot_; }  // fraction of this rectangle at the local origin
    void setPivot(glm::vec2 v);
    glm::vec2 sizeDelta() const { return sizeDelta_; }  // size beyond the span of the anchors
    void setSizeDelta(glm::vec2 v);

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
    // followParent for this rectangle (when it is laid out) and every rectangle below it that
    // hangs from it through rectangles, each once a pass: what a change to this one can move.
    void followParentBelow(std::uint64_t pass);

    // Joins the layout pass; a rectangle that starts taking part again is laid out again, and
    // one that goes leaves the rectangles under it to be laid out from their new parent.
    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;

  private:
    friend class UiEvents;
    // Asks the layout pass to follow this rectangle and those below it.
    void changed();
    // Writes one of the layout's inputs; a change of its bits is a change to lay out.
    void setLayoutValue(glm::vec2& value, glm::vec2 v);

    glm::vec2 anchorMin_{0.5f, 0.5f};
    glm::vec2 anchorMax_{0.5f, 0.5f};
    glm::vec2 pivot_{0.5f, 0.5f};
    glm::vec2 sizeDelta_{100, 100};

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
    std::uint64_t followedPass_ = 0;  // the layout pass that last walked this rectangle
    bool tracked_ = false;            // awake in the layout pass's list
    std::size_t trackIndex_ = 0;      // its place there
    bool changeQueued_ = false;       // on the layout pass's list of changed rectangles
};

}  // namespace engine
