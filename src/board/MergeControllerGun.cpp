// Registration and drop step of the soldier levels' selection controller.
#include "board/MergeControllerGun.h"

HOLDFAST_REGISTER_COMPONENT(MergeControllerGun);

void MergeControllerGun::Reflect(engine::TypeBuilder<MergeControllerGun>& t) {
    t.base<MergeController>();
}

// Soldier cells differ from board cells only through their own cell operations, so the drop
// itself is the plain one.
void MergeControllerGun::ResetElementSelected() {
    MergeController::ResetElementSelected();
}
