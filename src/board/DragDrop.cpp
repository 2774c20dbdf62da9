// Following the pointer at the element's own distance from the camera.
#include "board/DragDrop.h"

#include "core/WallChannels.h"
#include "engine/camera/camera.h"
#include "engine/transform.h"
#include "engine/world.h"

HOLDFAST_REGISTER_COMPONENT(DragDrop);

void DragDrop::Reflect(engine::TypeBuilder<DragDrop>& t) {
    t.field("defaultPosition", &DragDrop::defaultPosition)
        .field("defaultSelectPosition", &DragDrop::defaultSelectPosition)
        .readOnly("_freeze", &DragDrop::_freeze);
}

void DragDrop::Start() {
    WallChannels::levelFailEvent.add(this, &DragDrop::Freeze);
}

glm::vec3 DragDrop::MouseWorldPosition() const {
    const engine::Camera* cam = engine::Camera::main(world());
    if (!cam) return transform().position();
    const float depth = cam->worldToScreenPoint(transform().position()).z;
    return cam->screenToWorldPoint(glm::vec3(_pointer, depth));
}

void DragDrop::OnPointerDown(const engine::PointerEventData& eventData) {
    if (_freeze) return;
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
