// UI rectangles: size from anchors, and the anchored position kept across parent changes.
#include "engine/ui/rect_transform.h"

#include <bit>

#include "engine/game_object.h"
#include "engine/ui/ui_events.h"
#include "engine/world.h"

namespace engine {

// Derives a rectangle from its anchors and its parent's rectangle, and keeps its offset from the
// anchors when the parent changes size. The position itself lives in the transform's
// localPosition; the anchored position is measured from a reference point in the parent. The last
// reference and its parent are remembered, so that followParent can shift the object by as much as
// the reference moved.
HOLDFAST_REGISTER_COMPONENT(RectTransform);

void RectTransform::Awake() {
    tracked_ = true;
    world().system<UiEvents>().track(*this);
}

void RectTransform::OnEnable() {
    // Nothing moved it while it sat out of the layout, whatever its parent did meanwhile.
    changed();
}

void RectTransform::OnDestroy() {
    if (tracked_) world().system<UiEvents>().untrack(*this);
    tracked_ = false;
    // The rectangles below measure from whatever rectangle their parent has left, or from none.
    for (const Transform* child : transform().children())
        for (const auto& c : child->gameObject().components())
            if (RectTransform* r = c->as<RectTransform>()) r->changed();
}

void RectTransform::changed() {
    if (!tracked_ || changeQueued_) return;
    world().system<UiEvents>().changed(*this);
}

namespace {
// Bit for bit, so that a write of the same value is no change and any other write is one.
bool sameBits(glm::vec2 a, glm::vec2 b) {
    return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b);
}
}  // namespace

void RectTransform::setAnchorMin(glm::vec2 v) {
    setLayoutValue(anchorMin_, v);
}
void RectTransform::setAnchorMax(glm::vec2 v) {
    setLayoutValue(anchorMax_, v);
}
void RectTransform::setPivot(glm::vec2 v) {
    setLayoutValue(pivot_, v);
}
void RectTransform::setSizeDelta(glm::vec2 v) {
    setLayoutValue(sizeDelta_, v);
}

void RectTransform::setLayoutValue(glm::vec2& value, glm::vec2 v) {
    if (sameBits(v, value)) return;
    value = v;
    changed();
}

void RectTransform::Reflect(TypeBuilder<RectTransform>& t) {
    t.property<glm::vec2>(
         "anchorMin", [](const RectTransform& r) { return r.anchorMin(); },
         [](RectTransform& r, const glm::vec2& v) { r.setAnchorMin(v); })
        .property<glm::vec2>(
            "anchorMax", [](const RectTransform& r) { return r.anchorMax(); },
            [](RectTransform& r, const glm::vec2& v) { r.setAnchorMax(v); })
        .property<glm::vec2>(
            "pivot", [](const RectTransform& r) { return r.pivot(); },
            [](RectTransform& r, const glm::vec2& v) { r.setPivot(v); })
        .property<glm::vec2>(
            "sizeDelta", [](const RectTransform& r) { return r.sizeDelta(); },
            [](RectTransform& r, const glm::vec2& v) { r.setSizeDelta(v); });
    // After the anchors and size, so that a file's anchored position is measured with them.
    t.property<glm::vec2>(
        "anchoredPosition", [](const RectTransform& r) { return r.anchoredPosition(); },
        [](RectTransform& r, const glm::vec2& v) { r.setAnchoredPosition(v); });
}

RectTransform* RectTransform::parentRect() const {
    Transform* p = transform().parent();
    if (!p) return nullptr;
    // The layout asks this of every rectangle up every chain each frame, so the answer is kept.
    if (RectTransform* r = parentRect_.get(); r && &r->transform() == p) return r;
    RectTransform* r = p->gameObject().getComponent<RectTransform>();
    parentRect_ = r;
    return r;
}

UiRect RectTransform::rect() const {
    glm::vec2 size = sizeDelta_;
    if (RectTransform* p = parentRect()) size += p->size() * (anchorMax_ - anchorMin_);
    return {-pivot_ * size, size};
}

glm::vec2 RectTransform::anchorReference() const {
    RectTransform* p = parentRect();
    if (!p) return {0, 0};
    const UiRect pr = p->rect();
    return pr.min + pr.size * (anchorMin_ + (anchorMax_ - anchorMin_) * pivot_);
}

glm::vec2 RectTransform::anchoredPosition() const {
    const glm::vec3 local = transform().localPosition();
    // After a parent resize, localPosition still belongs to the stored reference until
    // followParent runs, so measuring from the new one would give a false offset.
    const bool current = hasReference_ && referenceParent_ == transform().parent();
    return glm::vec2(local) - (current ? reference_ : anchorReference());
}

void RectTransform::setAnchoredPosition(glm::vec2 p) {
    const glm::vec2 ref = anchorReference();
    const glm::vec3 local = transform().localPosition();
    transform().setLocalPosition({ref + p, local.z});
    hasReference_ = true;
    reference_ = ref;
    referenceParent_ = transform().parent();
}

glm::vec2 RectTransform::sizeIn(std::uint64_t pass) const {
    if (sizePass_ == pass) return passSize_;
    glm::vec2 size = sizeDelta_;
    if (RectTransform* p = parentRect()) size += p->sizeIn(pass) * (anchorMax_ - anchorMin_);
    sizePass_ = pass;
    passSize_ = size;
    return size;
}

glm::vec2 RectTransform::anchorReference(std::uint64_t pass) const {
    RectTransform* p = parentRect();
    if (!p) return {0, 0};
    const glm::vec2 size = p->sizeIn(pass);
    const UiRect pr{-p->pivot_ * size, size};
    return pr.min + pr.size * (anchorMin_ + (anchorMax_ - anchorMin_) * pivot_);
}

void RectTransform::followParentBelow(std::uint64_t pass) {
    if (followedPass_ == pass) return;  // and so everything below it too
    followedPass_ = pass;
    if (isActiveAndEnabled() && gameObject().activeInHierarchy()) followParent(pass);
    for (const Transform* child : transform().children()) {
        const GameObject& o = child->gameObject();
        if (!o.activeInHierarchy()) continue;  // each one joins again as it wakes
        for (const auto& c : o.components())
            if (RectTransform* r = c->as<RectTransform>()) r->followParentBelow(pass);
    }
}

void RectTransform::followParent(std::uint64_t pass) {
    const glm::vec2 ref = anchorReference(pass);
    Transform* parent = transform().parent();
    const bool sameParent = referenceParent_.get() == parent;
    if (hasReference_ && sameParent && ref != reference_) {
        const glm::vec3 local = transform().localPosition();
        transform().setLocalPosition({glm::vec2(local) + ref - reference_, local.z});
    }
    hasReference_ = true;
    reference_ = ref;
    // Made again only when the parent changed: a handle costs a count on its target's life token.
    if (!sameParent) referenceParent_ = parent;
}

std::array<glm::vec3, 4> RectTransform::worldCorners() const {
    const UiRect r = rect();
    const glm::vec2 a = r.min, b = r.max();
    const Transform& t = transform();
    // Lower left, upper left, upper right, lower right, along the rectangle's own axes.
    return {t.transformPoint({a.x, a.y, 0}), t.transformPoint({a.x, b.y, 0}),
            t.transformPoint({b.x, b.y, 0}), t.transformPoint({b.x, a.y, 0})};
}

glm::vec3 RectTransform::worldCenter() const {
    const glm::vec2 c = rect().center();
    return transform().transformPoint({c.x, c.y, 0});
}

}  // namespace engine
