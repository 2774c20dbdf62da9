// Carries out merges: two elements of equal power become one of the next power in the target's
// cell, with the merge effect there.
#pragma once

#include "board/CellElementController.h"
#include "board/MergeTable.h"
#include "core/Channel.h"
#include "engine/game_object.h"

class MergeManager : public engine::Component {
  public:
    static void Reflect(engine::TypeBuilder<MergeManager>& t);

    static Channel<> mergeEvent;
    engine::Handle<MergeTable> mergeObjects;
    engine::Handle<engine::GameObject> canvas;  // parent of merged elements

    void Start() override;

  private:
    void Merge(engine::Handle<CellElementController> cellElement1,
               engine::Handle<CellElementController> cellElement2);
    engine::Routine StartMerge(engine::Handle<CellElementController> cellElement1,
                               engine::Handle<CellElementController> cellElement2);
};
