// The merge routine, one per merge, frame by frame.
#include "board/MergeManager.h"

#include "board/ElementFactory.h"
#include "board/GridCell.h"
#include "engine/transform.h"
#include "engine/world.h"

// Runs each merge as a routine of its own, started when an element raises its merge event. The
// routine checks both partners and looks up the next power, then empties the first partner's cell,
// creates the result in the second's and destroys both partners within one frame. The effect, the
// activation of the result and mergeEvent follow on the next three frames, one each. MergeGrid
// saves on that last event.
HOLDFAST_REGISTER_COMPONENT(MergeManager);

Channel<> MergeManager::mergeEvent;

void MergeManager::Reflect(engine::TypeBuilder<MergeManager>& t) {
    t.field("mergeObjects", &MergeManager::mergeObjects).field("canvas", &MergeManager::canvas);
}

void MergeManager::Start() {
    CellElementController::mergeEvent.add(this, &MergeManager::Merge);
}

void MergeManager::Merge(engine::Handle<CellElementController> cellElement1,
                         engine::Handle<CellElementController> cellElement2) {
    startRoutine(StartMerge(cellElement1, cellElement2));
}

engine::Routine MergeManager::StartMerge(engine::Handle<CellElementController> cellElement1,
                                         engine::Handle<CellElementController> cellElement2) {
    const MergeTable::MergeObjects* row = nullptr;
    int rowIndex = -1;
    // Either partner may already be taken by another merge of the same frame (two drops on one
    // pair); merging it again would make two elements out of three. Such a merge is refused like
    // one with no next power.
    auto live = [](const engine::Handle<CellElementController>& e) {
        // Destruction marks a partner at once, so if A and C are both dropped on B in one frame,
        // the second merge finds B taken and C goes back.
        return e && !e->gameObject().destroyPending();
    };
    const bool partnersLive = live(cellElement1) && live(cellElement2) && cellElement2->_gridCell;
    if (partnersLive && mergeObjects) {
        // Only the first partner's power is read; the two are not compared here. Two of power 3
        // look for 4, and if the table ends at 4, two of power 4 find no row and the merge is
        // refused.
        rowIndex = mergeObjects->IndexOf(cellElement1->power + 1);
        if (rowIndex >= 0) row = &mergeObjects->mergeObjects[static_cast<std::size_t>(rowIndex)];
        if (row && !row->ball) row = nullptr;
    }
    if (!row) {
        co_await engine::nextFrame();
        if (live(cellElement1)) cellElement1->ResetPosition();
        co_return;
    }

    if (cellElement1->_gridCell) cellElement1->_gridCell->ResetCellElement();
    engine::Handle<GridCell> target = cellElement2->_gridCell;
    // Position and effect are copied now, while the target is known to exist, for use after the
    // wait.
    const glm::vec3 at = target->transform().position();
    engine::Transform* parent = canvas ? &canvas->transform() : nullptr;
    engine::Handle<engine::GameObject> made =
        ElementFactory::Create(*row->ball, target, parent, false);
    engine::Handle<engine::GameObject> effect = row->mergeEffect;
    world().destroy(cellElement1->gameObject());
    world().destroy(cellElement2->gameObject());

    co_await engine::nextFrame();
    if (effect) world().instantiate(*effect, at, glm::quat(1, 0, 0, 0));

    co_await engine::nextFrame();
    bool success = false;
    // The result may have been destroyed during the two waits; then no mergeEvent is raised.
    if (made) {
        made->setActive(true);
        success = true;
    }

    co_await engine::nextFrame();
    if (success) mergeEvent.raise();
}
