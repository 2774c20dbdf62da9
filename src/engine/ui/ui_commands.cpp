// The driver's click, press and screen commands.
#include "engine/driver/driver.h"
#include "engine/game_object.h"
#include "engine/ui/ui_driver.h"
#include "engine/world.h"

namespace engine {

namespace {

void click(Driver& d, const Json& cmd, Json&) {
    GameObject& object = d.object(Driver::string(cmd, "path"));
    std::string error;
    if (!ui::clickButton(d.world(), object, error)) throw DriverError(error);
}

ui::ScreenPlacement placementOf(Driver& d, const Json& cmd) {
    GameObject& object = d.object(Driver::string(cmd, "path"));
    std::string error;
    auto place = ui::screenOf(d.world(), object, error);
    if (!place) throw DriverError(error);
    return *place;
}

// A finger goes down on the object's rectangle centre (its position when it has none) on one
// frame and lifts on the next, so the UI event system and the touch input both see it.
void press(Driver& d, const Json& cmd, Json& answer) {
    answer = d.tapAt(placementOf(d, cmd).center);
}

void screen(Driver& d, const Json& cmd, Json& answer) {
    const ui::ScreenPlacement place = placementOf(d, cmd);
    answer["x"] = place.point.x;
    answer["y"] = place.point.y;
    answer["depth"] = place.point.z;
    if (place.rect) answer["rect"] = {place.rect->x, place.rect->y, place.rect->z, place.rect->w};
}

const bool registered = Driver::registerCommand("click", {"path"}, click) &&
                        Driver::registerCommand("press", {"path"}, press) &&
                        Driver::registerCommand("screen", {"path"}, screen);

}  // namespace

}  // namespace engine
