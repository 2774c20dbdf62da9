// Opening a gift box: the token inside takes the box's cell, an effect plays, the box goes.
#include "economy/GiftBox.h"

#include <glm/gtc/quaternion.hpp>

#include "board/CellElementController.h"
#include "board/ElementFactory.h"
#include "board/GridCell.h"
#include "board/MergeTable.h"
#include "engine/transform.h"
#include "engine/world.h"

HOLDFAST_REGISTER_COMPONENT(GiftBox);

void GiftBox::Reflect(engine::TypeBuilder<GiftBox>& t) {
    t.field("power", &GiftBox::power)
        .field("uiBalls", &GiftBox::uiBalls)
        .field("openEffect", &GiftBox::openEffect)
        .readOnly("_controller", &GiftBox::_controller);
}

void GiftBox::Start() {
    _controller = gameObject().getComponent<CellElementController>();
}

void GiftBox::OnPointerDown(const engine::PointerEventData&) {
    // A second press in the same frame finds the box already on its way out.
    if (gameObject().destroyPending()) return;
    OpenGiftBox();
    giftOpenEvent.raise();
    if (openEffect) world().instantiate(*openEffect, transform().position(), glm::quat(1, 0, 0, 0));
    world().destroy(gameObject());
}

void GiftBox::OpenGiftBox() {
    if (!uiBalls) return;
    const MergeTable::MergeObjects* row = uiBalls->RowFor(power);
    if (!row || !row->ball) return;
    if (!_controller) _controller = gameObject().getComponent<CellElementController>();
    engine::Handle<GridCell> cell;
    // A box pressed before its element took the cell still knows the cell it was made for.
    if (_controller)
        cell = _controller->_gridCell ? _controller->_gridCell : _controller->startingGridCell;
    ElementFactory::Create(*row->ball, cell, transform().parent(), true);
}
