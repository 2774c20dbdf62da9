// Screenshots on touch ends. The picture is taken by whatever renders the game; a run without a
// renderer, or a file that cannot be written, is logged and the game goes on.
#include "presentation/PhotoCamera.h"

#include "engine/screenshot_service.h"
#include "engine/world.h"

namespace Tovik::Common {

HOLDFAST_REGISTER_COMPONENT_AS(PhotoCamera, "PhotoCamera");

void PhotoCamera::Reflect(engine::TypeBuilder<PhotoCamera>& t) {
    t.field("mobileControls", &PhotoCamera::mobileControls)
        .field("fileFormat", &PhotoCamera::fileFormat)
        .readOnly("_fileIndex", &PhotoCamera::_fileIndex);
}

void PhotoCamera::Awake() {
    if (!mobileControls) mobileControls = getComponent<MobileControls>();
    MobileControls::EndedTouch.add(this, &PhotoCamera::ScreenShot);
}

void PhotoCamera::ScreenShot(engine::Ray) {
    const std::string name = std::to_string(_fileIndex) + "." + fileFormat;
    world().log().info("Captured " + name);
    world().service<engine::ScreenshotService>().request(name, kSizeFactor);
    _fileIndex += 1;
}

}  // namespace Tovik::Common
