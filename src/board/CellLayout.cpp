// Row-by-row placement of the board's cells.
#include "board/CellLayout.h"

#include <algorithm>

#include "board/GridCell.h"
#include "engine/transform.h"

HOLDFAST_REGISTER_COMPONENT(CellLayout);

void CellLayout::Reflect(engine::TypeBuilder<CellLayout>& t) {
    t.field("columns", &CellLayout::columns).within(1, 100).field("spacing", &CellLayout::spacing);
    t.op("Arrange", &CellLayout::Arrange);
}

void CellLayout::Arrange() {
    // It runs every frame: two walks over the children instead of a list made each time.
    auto isCell = [](const engine::Transform* child) {
        return child->gameObject().getComponent<GridCell>() != nullptr;
    };
    const auto& children = transform().children();
    const int count = static_cast<int>(std::count_if(children.begin(), children.end(), isCell));
    if (count == 0) return;
    // The limit in Reflect does not bind code that sets the field, and 0 columns would divide by
    // zero.
    const int cols = std::max(columns, 1);
    // Rounds up: 7 cells in 3 columns give 9 / 3 = 3 rows.
    const int rows = (count + cols - 1) / cols;
    // Those 7 cells at spacing 1 start at (-1, 1), and the seventh lands at (-1, -1): a short last
    // row stays at the left.
    const glm::vec2 topLeft{-0.5f * static_cast<float>(std::min(count, cols) - 1) * spacing.x,
                            0.5f * static_cast<float>(rows - 1) * spacing.y};
    int i = 0;
    for (engine::Transform* child : children) {
        if (!isCell(child)) continue;
        const glm::vec2 at = topLeft + glm::vec2(static_cast<float>(i % cols) * spacing.x,
                                                 -static_cast<float>(i / cols) * spacing.y);
        const glm::vec3 local{at.x, at.y, child->localPosition().z};
        // Writes only on a change, so a settled board does not touch its transforms each frame.
        // The child's own z is kept.
        if (child->localPosition() != local) child->setLocalPosition(local);
        ++i;
    }
}
