// A token on the merge board: its power and its cell; takes its starting cell when it starts,
// moves when dropped on a cell, goes back when a drop is refused, and asks for a merge when
// dropped on an element of equal power.
#pragma once

#include <glm/vec3.hpp>

#include "core/Channel.h"
#include "engine/game_object.h"
#include "engine/ui/text.h"

class GridCell;

class CellElementController : public engine::Component {
  public:
    using MergeEvent =
        Channel<engine::Handle<CellElementController>, engine::Handle<CellElementController>>;

    static void Reflect(engine::TypeBuilder<CellElementController>& t);

    // (dropped element, element that was in the target cell), one frame after the drop.
    static MergeEvent mergeEvent;
    Channel<> moveElementEvent;
    engine::Handle<GridCell> startingGridCell;
    int power = 0;
    engine::Handle<engine::Text> powerText;  // may be none

    engine::Handle<GridCell> _gridCell;  // the cell the element occupies

    // A drop: on a cell, the drop rules; with none, back to the resting position.
    void MoveElement(engine::Handle<GridCell> gridCell);
    void ResetPosition();

    void Start() override;

    // The resting position (tests and the driver read it as a field too).
    glm::vec3 RestingPosition() const { return _position; }

  private:
    void StartMerge(engine::Handle<GridCell> gridCell);
    engine::Routine StartCellElement();
    engine::Routine Merge(engine::Handle<CellElementController> cellElement);

    glm::vec3 _position{0};
};
