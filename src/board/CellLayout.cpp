// Row-by-row placement of the board's cells.
#include "board/CellLayout.h"

#include <algorithm>
#include <vector>

#include "board/GridCell.h"
#include "engine/transform.h"

HOLDFAST_REGISTER_COMPONENT(CellLayout);

void CellLayout::Reflect(engine::TypeBuilder<CellLayout>& t) {
    t.field("columns", &CellLayout::columns)
        .within(1, 100)
        .field("spacing", &CellLayout::spacing);
    t.op("Arrange", &CellLayout::Arrange);
}

void CellLayout::Arrange() {
    std::vector<engine::Transform*> cells;
    for (engine::Transform* child : transform().children())
        if (child->gameObject().getComponent<GridCell>()) cells.push_back(child);
    if (cells.empty()) return;
    const int cols = std::max(columns, 1);
    const int count = static_cast<int>(cells.size());
    const int rows = (count + cols - 1) / cols;
    const glm::vec2 topLeft{-0.5f * static_cast<float>(std::min(count, cols) - 1) * spacing.x,
                            0.5f * static_cast<float>(rows - 1) * spacing.y};
    for (int i = 0; i < count; ++i) {
        const glm::vec2 at = topLeft + glm::vec2(static_cast<float>(i % cols) * spacing.x,
                                                 -static_cast<float>(i / cols) * spacing.y);
        engine::Transform& t = *cells[static_cast<std::size_t>(i)];
        const glm::vec3 local{at.x, at.y, t.localPosition().z};
        if (t.localPosition() != local) t.setLocalPosition(local);
    }
}
