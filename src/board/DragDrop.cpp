// Following the pointer at the element's own distance from the camera.
#include "board/DragDrop.h"

#include "board/MergeController.h"
#include "core/WallChannels.h"
#include "engine/camera/camera.h"
#include "engine/transform.h"
#include "engine/ui/canvas.h"
#include "engine/world.h"

HOLDFAST_REGISTER_COMPONENT(DragDrop);

void DragDrop::Reflect(engine::TypeBuilder<DragDrop>& t) {
    t.field("defaultPosition", &DragDrop::defaultPosition)
        .field("defaultSelectPosition", &DragDrop::defaultSelectPosition)
        .readOnly("_freeze", &DragDrop::_freeze);
}

void DragDrop::Start() {
    WallChannels::levelFailEvent.add(this, &DragDrop::Freeze);
    // The drop itself is not handled here; the merge controller's unselect event ends the raised
    // drawing.
    MergeController::unSelectEvent.add(this, &DragDrop::Lower);
}

void DragDrop::Raise() {
    // The search starts at the parent, so that the element's own canvas, left from an earlier
    // drag, is not taken for the board's.
    engine::Transform* parent = transform().parent();
    engine::Canvas* board =
        parent ? parent->gameObject().getComponentInParent<engine::Canvas>() : nullptr;
    if (!board) return;
    engine::Canvas* own = gameObject().getComponent<engine::Canvas>();
    if (!own) own = &gameObject().addComponent<engine::Canvas>();
    own->overrideSorting = true;
    // With the board at order 5 the held element draws at 6. Lower only switches the override off,
    // and the canvas is used again next time.
    own->sortingOrder = board->effectiveSortingOrder() + 1;
}

void DragDrop::Lower() {
    if (engine::Canvas* own = gameObject().getComponent<engine::Canvas>())
        own->overrideSorting = false;
}

glm::vec3 DragDrop::MouseWorldPosition() const {
    const engine::Camera* cam = engine::Camera::main(world());
    if (!cam) return transform().position();
    // The element's present distance from the camera is put under the pointer, so it moves
    // sideways without coming nearer. Without a main camera it stays where it is.
    const float depth = cam->worldToScreenPoint(transform().position()).z;
    return cam->screenToWorldPoint(glm::vec3(_pointer, depth));
}

void DragDrop::OnPointerDown(const engine::PointerEventData& eventData) {
    if (_freeze) return;
    Raise();
    // Must be set before MouseWorldPosition, which reads it.
    _pointer = eventData.position;
    transform().setPosition(MouseWorldPosition());
}

void DragDrop::OnDrag(const engine::PointerEventData& eventData) {
    if (_freeze) return;
    _pointer = eventData.position;
    const glm::vec3 p = MouseWorldPosition();
    if (defaultPosition)
        transform().setPosition({p.x, kDefaultHeight, p.z});
    else
        transform().setPosition(p);
}
