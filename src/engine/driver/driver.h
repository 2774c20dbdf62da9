// The automation driver: one JSON command in, one JSON answer out (the protocol of the
// automation driver document). The driver does not care how lines arrive: the headless loop
// feeds it standard input line by line, the windowed loop feeds it lines it polled between frames.
//
// Commands live in a table that engine modules extend from their own files:
//   static const bool registered = engine::Driver::registerCommand(
//       "click", {"path"}, [](engine::Driver& d, const engine::Json& cmd, engine::Json& answer) {
//           engine::GameObject& button = d.object(engine::Driver::string(cmd, "path"));
//           ...  // throw engine::DriverError("...") to answer {"ok": false, "error": ...}
//       });
// A command's answer is `answer` with "ok": true added; a DriverError, or any exception, becomes
// {"ok": false, "error": "<command>: <what>"} and the game goes on.
//
// Where the protocol leaves a choice, this driver answers so:
// - `tree` without a path answers an array of the roots' trees; with a path, that object's tree;
//   `active` is the object's own flag.
// - `tap` and `drag` answer the clock like `frames`; `drag` runs frames + 2 frames: the touch
//   begins at `from`, moves once a frame along the line (the last move reaching `to`), then ends.
// - A reference to a part of a template reads as "template:Name/Part".
// - `load` checks the scene first and answers the refusal, rather than only logging it at the end
//   of the next frame.
// - The driver's commands refuse arguments they do not take.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec2.hpp>
#include <nlohmann/json.hpp>

#include "engine/input.h"

namespace engine {

using Json = nlohmann::json;
class Component;
class GameObject;
struct TypeInfo;
class World;

// A bad argument or a command that cannot be carried out; its text becomes the answer's error.
class DriverError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

class Driver {
  public:
    // Runs one whole frame the way the front end does; headless that is world.frame(delta).
    using FrameRunner = std::function<void()>;
    Driver(World& world, float frameDelta, FrameRunner runFrame = nullptr);

    // The longest command line taken; a longer one is answered with an error. Commands are
    // short: this leaves room for any name or text a test could send.
    static constexpr std::size_t kMaxLineBytes = 1u << 20;

    // One command line in, one answer line out (without the newline).
    std::string handleLine(std::string_view line);
    Json handle(const Json& command);
    // Set by `quit`, or by the game asking to end; the loop that feeds the driver then ends the
    // application (its quit calls, the settings flush) and exits.
    bool quitRequested() const;

    // ---- for commands
    using Handler = std::function<void(Driver&, const Json& command, Json& answer)>;
    // Adds (or replaces) a command taking the named arguments; any other key is refused.
    static bool registerCommand(std::string name, std::vector<std::string> arguments,
                                Handler handler);

    World& world() const { return world_; }
    float frameDelta() const { return frameDelta_; }
    // Runs `n` frames; the frame advance is the driver's (headless, nothing else runs them).
    void runFrames(std::int64_t n);
    // {frame, time, realTime}: frames run since start, game time, real time.
    Json clock() const;
    void requestQuit() { quit_ = true; }

    // Queues a touch for the next frame, keeping each finger's movement since its last report.
    void queueTouch(int fingerId, TouchPhase phase, glm::vec2 position);
    // The lowest finger id that no touch of the driver holds down.
    int freeFingerId() const;
    // A finger that goes down at `at` on the next frame and lifts on the one after (two frames
    // run); answers the clock.
    Json tapAt(glm::vec2 at);

    // The scene object at an object path; throws DriverError when there is none.
    GameObject& object(std::string_view path) const;

    // ---- read-only questions for a player in the same process (the autoplay bot), answered
    // without a JSON command to build and take apart
    // The value `get` answers, or the DriverError it would fail with.
    Json field(std::string_view path, std::string_view component, std::string_view field) const;
    // True when an object active in the hierarchy is at `path` and that is its own path, as
    // `find` writes it: the last step names it, with an index only when it is not the first of
    // its name ("Cell[0]" never shows).
    bool showsObjectAt(std::string_view path) const;
    // `c` is a `type` (its class or one derived from it), as the type's own test answers.
    bool isA(const Component& c, const TypeInfo& type) const;

    // Arguments, each throwing DriverError that names the argument and what was expected.
    static const Json& require(const Json& cmd, const char* key);
    static double number(const Json& cmd, const char* key);
    static std::int64_t wholeNumber(const Json& cmd, const char* key, std::int64_t min);
    static std::string string(const Json& cmd, const char* key);
    static bool boolean(const Json& cmd, const char* key);
    static glm::vec2 point(const Json& cmd, const char* key);

  private:
    struct Command {
        std::vector<std::string> arguments;
        Handler handler;
    };
    static std::map<std::string, Command>& commands();

    World& world_;
    float frameDelta_;
    FrameRunner runFrame_;
    bool quit_ = false;
    std::map<int, glm::vec2> heldTouches_;  // finger id → last reported position
    // isA's answers by (the component's class, the type asked for).
    mutable std::map<std::pair<const void*, const TypeInfo*>, bool> isA_;
};

}  // namespace engine
