// The selection controller of levels with soldiers: the same drop step as the plain one.
#pragma once

#include "board/MergeController.h"

class MergeControllerGun : public MergeController {
  public:
    static void Reflect(engine::TypeBuilder<MergeControllerGun>& t);

  protected:
    void ResetElementSelected() override;
};
