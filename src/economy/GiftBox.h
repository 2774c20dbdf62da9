// A gift box on the merge board (the power-0 element): a press opens it into the token of its
// power, on the same cell.
#pragma once

#include "core/Channel.h"
#include "engine/game_object.h"
#include "engine/ui/pointer_event.h"

class CellElementController;
class MergeTable;

class GiftBox : public engine::Component, public engine::PointerDownHandler {
  public:
    static void Reflect(engine::TypeBuilder<GiftBox>& t);

    static inline Channel<> giftOpenEvent;
    int power = 0;  // set on the shared template by the shop just before each box is given
    engine::Handle<MergeTable> uiBalls;
    engine::Handle<engine::GameObject> openEffect;  // may be none

    void Start() override;
    // Opens on the press itself, not on release. The board is not saved: its file keeps power 0
    // for the cell until the next add or merge.
    void OnPointerDown(const engine::PointerEventData& eventData) override;

  private:
    void OpenGiftBox();

    engine::Handle<CellElementController> _controller;
};
