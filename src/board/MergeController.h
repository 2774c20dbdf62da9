// The selection controller: picks the element under a touch that begins and drops it on the
// cell under the touch when it ends.
#pragma once

#include <string>
#include <vector>

#include "board/CellElementController.h"
#include "board/MergeControllerState.h"
#include "core/Channel.h"
#include "engine/camera/ray.h"
#include "engine/game_object.h"
#include "engine/ui/event_system.h"
#include "engine/ui/graphic_raycaster.h"
#include "engine/ui/pointer_event.h"

class MergeController : public engine::Component {
  public:
    static void Reflect(engine::TypeBuilder<MergeController>& t);

    static Channel<engine::Handle<CellElementController>> selectEvent;
    static Channel<> unSelectEvent;
    std::string cellLayer = "Cell";
    std::string cellElementLayer;

    engine::Handle<engine::GraphicRaycaster> m_Raycaster;
    engine::PointerEventData m_PointerEventData;
    engine::Handle<engine::EventSystem> m_EventSystem;

    void Start() override;

  protected:
    void SelectElement(engine::Ray ray);
    void SelectElementIdle(engine::Ray ray);
    void ResetElement(engine::Ray ray);
    virtual void ResetElementSelected();
    std::vector<engine::RaycastResult> GetResults();
    // GetResults, then every graphic under the pointer, front-most first.
    std::vector<engine::RaycastResult> HitsUnderPointer();

    MergeControllerState currentState = MergeControllerState::Idle;
    engine::Handle<CellElementController> _controller;
    int _cellLayer = -1;
    int _cellElementLayer = -1;

  private:
    int LayerNumber(const std::string& name) const;
};
