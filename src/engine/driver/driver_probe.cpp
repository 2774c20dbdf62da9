// The automation probe component: registration, operations and input recording.
#include "engine/driver/driver_probe.h"

#include <fmt/format.h>

#include "engine/game_object.h"
#include "engine/object_path.h"
#include "engine/world.h"

namespace engine {

HOLDFAST_REGISTER_COMPONENT(DriverProbe);

// The strings are the names that `get`, `call` and scene files use, so renaming one here changes
// what they must write, even if the C++ member keeps its name.
void DriverProbe::Reflect(TypeBuilder<DriverProbe>& t) {
    t.field("flag", &DriverProbe::flag)
        .field("count", &DriverProbe::count)
        .field("value", &DriverProbe::value)
        .field("text", &DriverProbe::text)
        .field("mode", &DriverProbe::mode)
        .field("point", &DriverProbe::point)
        .field("offset", &DriverProbe::offset)
        .field("turn", &DriverProbe::turn)
        .field("tint", &DriverProbe::tint)
        .field("target", &DriverProbe::target)
        .field("anchor", &DriverProbe::anchor)
        .field("peer", &DriverProbe::peer)
        .field("numbers", &DriverProbe::numbers)
        .field("links", &DriverProbe::links)
        .field("relay", &DriverProbe::relay)
        .readOnly("_updates", &DriverProbe::_updates)
        .readOnly("_touches", &DriverProbe::_touches)
        .readOnly("_mouseHeld", &DriverProbe::_mouseHeld)
        .readOnly("_mousePosition", &DriverProbe::_mousePosition)
        .readOnly("_calls", &DriverProbe::_calls);
    t.enabledField();
    t.op("Bump", &DriverProbe::Bump)
        .op("SetFlag", &DriverProbe::SetFlag)
        .op("SetCount", &DriverProbe::SetCount)
        .op("SetValue", &DriverProbe::SetValue)
        .op("SetText", &DriverProbe::SetText)
        .op("SetTarget", &DriverProbe::SetTarget)
        .op("SetPeer", &DriverProbe::SetPeer)
        .op("Arrange", &DriverProbe::Arrange)
        .op("Relay", &DriverProbe::Relay)
        .op("StoreSetting", &DriverProbe::StoreSetting)
        .op("Fail", &DriverProbe::Fail);
}

// Entries are only ever appended, so a check sees the whole history of calls and not just the
// latest.
void DriverProbe::record(std::string call) {
    _calls.push_back(std::move(call));
}

void DriverProbe::Bump() {
    ++count;
    record("Bump");
}
void DriverProbe::SetFlag(bool v) {
    flag = v;
    // fmt writes a bool as a word, giving "SetFlag true" rather than "SetFlag 1".
    record(fmt::format("SetFlag {}", v));
}
void DriverProbe::SetCount(int v) {
    count = v;
    record(fmt::format("SetCount {}", v));
}
void DriverProbe::SetValue(float v) {
    value = v;
    record(fmt::format("SetValue {}", v));
}
void DriverProbe::SetText(const std::string& v) {
    text = v;
    record("SetText " + v);
}
void DriverProbe::SetTarget(Handle<GameObject> v) {
    target = v;
    // The handle is tested before it is followed, so an empty one is recorded as "null". The path
    // is the one at the time of the call; moving or renaming the object later leaves the entry as
    // it was.
    record("SetTarget " + (v ? objectPath(*v) : std::string("null")));
}
void DriverProbe::SetPeer(Handle<DriverProbe> v) {
    peer = v;
    // Only the peer's object is named, so two probes on one object give the same entry.
    record("SetPeer " + (v ? objectPath(v->gameObject()) : std::string("null")));
}
void DriverProbe::Arrange(int n, glm::vec2 at, glm::vec3 by, Color colour, Handle<GameObject> to) {
    count = n;
    point = at;
    offset = by;
    tint = colour;
    target = to;
    // Everything goes into one entry: a count of 3 at (0.5, 1.5) starts "Arrange 3 (0.5 1.5)",
    // followed by the offset, the four colour parts and the object's path or "null".
    record(fmt::format("Arrange {} ({} {}) ({} {} {}) ({} {} {} {}) {}", n, at.x, at.y, by.x, by.y,
                       by.z, colour.r, colour.g, colour.b, colour.a,
                       to ? objectPath(*to) : std::string("null")));
}
void DriverProbe::Relay() {
    // Recorded before the bindings run, so that a binding to this probe's own Bump leaves "Relay"
    // and then "Bump", in the order of the calls.
    record("Relay");
    relay.invoke(world().log());
}
void DriverProbe::StoreSetting(const std::string& key) {
    record("StoreSetting " + key);
    // After SetCount 7 the `settings` command shows the key with type "int" and value 7.
    world().settings().setInt(key, count);
}
void DriverProbe::Fail() {
    // Recorded before the throw, which would otherwise leave no trace of the call in the list.
    record("Fail");
    throw std::runtime_error("the probe was asked to fail");
}

// Touches pile up over the frames, one entry for each touch in each frame, while the mouse members
// keep only what the latest update saw. A tap therefore stays visible after it has ended, but a
// mouse press does not.
void DriverProbe::Update() {
    ++_updates;
    const InputState& input = world().input().state();
    for (const Touch& t : input.touches)
        _touches.push_back(fmt::format("{} {} {} {}", t.fingerId, touchPhaseName(t.phase),
                                       t.position.x, t.position.y));
    _mouseHeld = input.mouseHeld;
    _mousePosition = input.mousePosition;
}

}  // namespace engine
