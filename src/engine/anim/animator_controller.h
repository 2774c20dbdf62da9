// Animator controllers: the data an animator plays. Per layer, named states (length in seconds,
// looping, the procedural pose the renderer draws) and the transitions between them, taken on
// triggers, bool parameters and exit times. Read from JSON files under assets/data/animators:
//
//   {"bools": {"walking": false},
//    "layers": [{"name": "Base", "defaultState": "Idle",
//                "states": [{"name": "Idle", "length": 1, "pose": "idle"},
//                           {"name": "Win", "length": 2, "pose": "win", "loop": false,
//                            "events": [{"time": 1, "op": "AnimationCompleteEvent",
//                                        "arg": "cheering"}]}],
//                "transitions": [{"from": "*", "to": "Win", "trigger": "win"},
//                                {"from": "Win", "to": "Idle", "exitTime": 1},
//                                {"from": "Idle", "to": "Win", "bools": {"walking": true}}]}]}
//
// "from": "*" is any state. A transition is taken when all its conditions hold: its trigger is
// set (and is then used up), its bools have the given values, and the state has played at least
// `exitTime` times its length. A state's events (see animation_event.h) are calls made on the
// animator's object as its play passes their times.
#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/anim/animation_event.h"
#include "engine/reflect/contexts.h"

namespace engine {

class AnimatorController {
  public:
    struct State {
        std::string name;
        float length = 1;  // seconds of one play at speed 1
        bool loop = true;
        float speed = 1;
        std::string pose;  // procedural pose for the renderer ("walk", "idle", "aim3", ...)
        std::vector<AnimationEvent> events;  // by time
    };
    struct Transition {
        int from = -1;  // state index; -1: any state
        int to = 0;
        std::string trigger;                // empty: none needed
        std::map<std::string, bool> bools;  // each must have this value
        std::optional<float> exitTime;      // normalized time the state must have reached
    };
    struct Layer {
        std::string name;
        std::vector<State> states;
        std::vector<Transition> transitions;
        int defaultState = 0;
        int find(const std::string& state) const;  // -1 when there is no such state
    };

    std::string name;
    std::vector<Layer> layers;
    std::map<std::string, bool> bools;  // declared bool parameters and their starting values

    // Reads a controller; bad content throws LoadError naming the JSON path and what was wanted.
    static std::shared_ptr<const AnimatorController> fromJson(const Json& j, std::string name);
    // The file for a controller name: "zombie" is <assets>/data/animators/zombie.json; a name
    // with a '/' or ending in ".json" is a path (relative ones from the assets folder).
    static std::filesystem::path pathFor(const std::string& nameOrPath);
    // Reads the named controller's file; nullptr with `error` set when it is missing or bad.
    static std::shared_ptr<const AnimatorController> load(const std::string& nameOrPath,
                                                          std::string& error);
};

}  // namespace engine
