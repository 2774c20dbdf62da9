// Copies of element templates, placed on their starting cell.
#include "board/ElementFactory.h"

#include "board/CellElementController.h"
#include "board/GridCell.h"
#include "engine/transform.h"
#include "engine/world.h"

engine::Handle<engine::GameObject> ElementFactory::Create(const engine::GameObject& ballTemplate,
                                                          engine::Handle<GridCell> cell,
                                                          engine::Transform* parent,
                                                          bool activate) {
    engine::World& world = ballTemplate.world();
    // Deactivated inside the build, so the copy does not wake before it is on its cell.
    world.beginBuild();
    engine::GameObject* copy = nullptr;
    try {
        copy = &world.instantiate(ballTemplate, parent);
        copy->setActive(false);
    } catch (...) {
        world.endBuild();
        throw;
    }
    world.endBuild();

    engine::Handle<CellElementController> element = copy->getComponent<CellElementController>();
    if (element) element->startingGridCell = cell;
    if (cell) {
        copy->transform().setPosition(cell->transform().position());
        if (element) cell->HoldFor(element, element->power);
    }
    if (activate) copy->setActive(true);
    return copy;
}
