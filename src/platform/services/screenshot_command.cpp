// The driver's `screenshot` command: a PNG of the current frame, through the front end's capture.
#include "engine/driver/driver.h"
#include "engine/screenshot_service.h"
#include "engine/world.h"

namespace {

// Registers the command during static initialisation; each call reads its arguments, looks up the
// world's screenshot service and either answers with the written path or throws a DriverError.
const bool registered = engine::Driver::registerCommand(
    "screenshot", {"file", "factor"},
    [](engine::Driver& d, const engine::Json& cmd, engine::Json& answer) {
        const std::string file = engine::Driver::string(cmd, "file");
        // Without a factor the PNG has the screen's own size; 2 doubles each side. DesktopApp
        // clamps the value to 1..kMaxFactor.
        int factor = 1;
        if (cmd.contains("factor"))
            factor = static_cast<int>(engine::Driver::wholeNumber(cmd, "factor", 1));
        auto* capture = d.world().findService<engine::ScreenshotService>();
        if (!capture || !capture->available())
            throw engine::DriverError(
                "needs windowed or offscreen rendering; this run is headless");
        std::filesystem::path written;
        std::string error;
        if (!capture->capture(file, factor, written, error)) throw engine::DriverError(error);
        answer["path"] = written.string();
    });

}  // namespace
