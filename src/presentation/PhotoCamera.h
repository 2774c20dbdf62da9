// The screenshot taker: a numbered screenshot at five times the screen's size each time a touch
// ends (1.png, 2.png, ... in the data folder), for shop pictures and trailers.
#pragma once

#include <string>

#include "engine/camera/ray.h"
#include "engine/game_object.h"
#include "input/MobileControls.h"

namespace Tovik::Common {

class PhotoCamera : public engine::Component {
  public:
    static void Reflect(engine::TypeBuilder<PhotoCamera>& t);

    static constexpr int kSizeFactor = 5;

    engine::Handle<MobileControls> mobileControls;
    std::string fileFormat = "png";

    void ScreenShot(engine::Ray ray);

    void Awake() override;

  private:
    int _fileIndex = 1;
};

}  // namespace Tovik::Common
