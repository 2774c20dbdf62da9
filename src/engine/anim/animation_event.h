// Animation events: calls that a state of an animator controller makes at normalized times of
// its play, written in the controller file as
//
//   "events": [{"time": 0.9, "op": "AnimationCompleteEvent", "arg": "attacking"},
//              {"time": 0.5, "component": "Soldier", "op": "Fire"}]
//
// Each names a bindable operation and its arguments ("arg", or "args" for several), as a scene
// binding does, but never a scene object: controller files belong to no scene. When the
// state's play passes the time, the operation is called on every component of the animator's
// object that offers it (only those of type `component` when it is given), in component order.
// A state holds at most kMaxEvents events; they fire in time order, once per pass of the state.
#pragma once

#include <string>
#include <vector>

#include "engine/reflect/contexts.h"

namespace engine {

class GameObject;
class Log;

struct AnimationEvent {
    static constexpr std::size_t kMaxEvents = 32;

    float time = 0;         // normalized: 0 the state's start, 1 its end
    std::string component;  // receiver type; empty for any component with the operation
    std::string op;
    Json args;  // {"arg": ...} or {"args": [...]}, or {} when the operation takes none

    // Reads one event. Throws LoadError (the JSON path and what was expected) when the time is
    // outside 0 to 1, or when no component type has the operation with those arguments.
    static AnimationEvent fromJson(const Json& j, const std::string& path);
    // A state's "events", sorted by time (equal times keep their file order).
    static std::vector<AnimationEvent> listFromJson(const Json& j, const std::string& path);

    // Calls it on the receivers on `object`; answers how many received it. A receiver that
    // throws is logged and the others still get the call.
    int fire(GameObject& object, Log& log) const;
};

}  // namespace engine
