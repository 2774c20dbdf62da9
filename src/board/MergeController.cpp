// Picking and dropping elements through the UI raycaster.
#include "board/MergeController.h"

#include "board/GridCell.h"
#include "engine/scene/asset_store.h"
#include "engine/world.h"
#include "input/MobileControls.h"

// Turns the touch channels' begin and end events into picking up and dropping board elements.
// Start resolves the two layer names and subscribes; after that a beginning touch counts only in
// Idle and an ending one only in Selected, so currentState keeps picks and drops in turn. Both
// steps find their target by raycasting UI graphics at the pointer position, not with the ray the
// channels pass. The select and unselect channels are static, so their listeners hear every
// controller.
HOLDFAST_REGISTER_COMPONENT(MergeController);

Channel<engine::Handle<CellElementController>> MergeController::selectEvent;
Channel<> MergeController::unSelectEvent;

void MergeController::Reflect(engine::TypeBuilder<MergeController>& t) {
    t.field("cellLayer", &MergeController::cellLayer)
        .field("cellElementLayer", &MergeController::cellElementLayer)
        .readOnly("currentState", &MergeController::currentState)
        .readOnly("_controller", &MergeController::_controller)
        .readOnly("_cellLayer", &MergeController::_cellLayer)
        .readOnly("_cellElementLayer", &MergeController::_cellElementLayer)
        .field("m_Raycaster", &MergeController::m_Raycaster)
        .field("m_PointerEventData", &MergeController::m_PointerEventData)
        .field("m_EventSystem", &MergeController::m_EventSystem);
}

int MergeController::LayerNumber(const std::string& name) const {
    // A name that names no layer gives a number no object has: nothing is picked or dropped on.
    static const engine::LayerTable builtIn;
    const engine::AssetStore* store = world().findService<engine::AssetStore>();
    const engine::LayerTable& table = store ? store->layers() : builtIn;
    return table.number(name).value_or(-1);
}

void MergeController::Start() {
    // The names are resolved once, before a touch can arrive; changing cellLayer or
    // cellElementLayer later has no effect.
    _cellElementLayer = LayerNumber(cellElementLayer);
    _cellLayer = LayerNumber(cellLayer);
    Tovik::Common::MobileControls::BeganTouch.add(this, &MergeController::SelectElement);
    Tovik::Common::MobileControls::EndedTouch.add(this, &MergeController::ResetElement);
}

void MergeController::SelectElement(engine::Ray ray) {
    if (currentState == MergeControllerState::Idle) SelectElementIdle(ray);
}

// Goes through the virtual drop step, so a subclass replaces only the drop and keeps this state
// check.
void MergeController::ResetElement(engine::Ray) {
    if (currentState == MergeControllerState::Selected) ResetElementSelected();
}

std::vector<engine::RaycastResult> MergeController::GetResults() {
    // The pointer is the first finger when there is one this frame, the mouse otherwise.
    const engine::InputState& input = world().input().state();
    glm::vec2 position = input.mousePosition;
    // Only cancelled touches are passed over: with a cancelled touch first and another at (40,
    // 60), the pointer is (40, 60).
    for (const engine::Touch& touch : input.touches)
        if (touch.phase != engine::TouchPhase::Cancelled) {
            position = touch.position;
            break;
        }
    m_PointerEventData = engine::PointerEventData(m_EventSystem.get());
    m_PointerEventData.position = position;
    // The list is empty here; the useful result is m_PointerEventData, which HitsUnderPointer
    // hands to the raycaster together with this list to fill.
    return {};
}

std::vector<engine::RaycastResult> MergeController::HitsUnderPointer() {
    std::vector<engine::RaycastResult> results = GetResults();
    // With no raycaster there are no hits: nothing can be picked, and a drop counts as one outside
    // every cell.
    if (m_Raycaster) m_Raycaster->raycast(m_PointerEventData, results);
    return results;
}

void MergeController::SelectElementIdle(engine::Ray) {
    for (const engine::RaycastResult& hit : HitsUnderPointer()) {
        if (!hit.gameObject || hit.gameObject->layer() != _cellElementLayer) continue;
        auto* element = hit.gameObject->getComponent<CellElementController>();
        if (!element) continue;
        // Reached only when an element is hit. A touch on anything else leaves the state Idle, so
        // its release is ignored.
        currentState = MergeControllerState::Selected;
        selectEvent.raise(element);
        _controller = element;
    }
}

void MergeController::ResetElementSelected() {
    // Set before anything else so that each exit, the early one included, leaves the controller
    // ready for the next pick.
    currentState = MergeControllerState::Idle;
    std::vector<engine::RaycastResult> hits = HitsUnderPointer();
    // The same press may have removed the selected element (a gift box opens on the press).
    if (!_controller || _controller->gameObject().destroyPending()) {
        _controller = nullptr;
        unSelectEvent.raise();
        return;
    }
    for (const engine::RaycastResult& hit : hits) {
        if (!hit.gameObject || hit.gameObject->layer() != _cellLayer) continue;
        auto* cell = hit.gameObject->getComponent<GridCell>();
        if (!cell) continue;
        // The first hit with a GridCell on the cell layer takes the drop; cells behind it are not
        // tried.
        _controller->MoveElement(cell);
        _controller = nullptr;
        unSelectEvent.raise();
        return;
    }
    // No cell was under the pointer; nullptr tells the element so.
    _controller->MoveElement(nullptr);
    unSelectEvent.raise();
}
