// The automation driver: parsing, dispatch through the command table, answers and arguments.
#include "engine/driver/driver.h"

#include <cmath>

#include "engine/object_path.h"
#include "engine/world.h"

namespace engine {

namespace {

// Commands a later layer of the game provides; until it registers them they say what is missing.
const char* missingLayer(const std::string& name) {
    // Asked only after the command table has no such name, so a registered command is never
    // reported as missing.
    if (name == "click" || name == "press") return "the UI toolkit";
    if (name == "screen") return "the UI toolkit and cameras";
    if (name == "screenshot") return "the desktop front end (windowed or offscreen rendering)";
    return nullptr;
}

Json failure(const std::string& error) {
    return Json{{"ok", false}, {"error", error}};
}

std::string listOf(const std::vector<std::string>& names) {
    if (names.empty()) return "no arguments";
    std::string out;
    for (const auto& n : names) out += (out.empty() ? "" : ", ") + n;
    return out;
}

}  // namespace

Driver::Driver(World& world, float frameDelta, FrameRunner runFrame)
    : world_(world), frameDelta_(frameDelta), runFrame_(std::move(runFrame)) {
    // The default runner steps the world by the fixed frameDelta_. It captures this, so the driver
    // must stay at the same address while the runner is in use.
    if (!runFrame_) runFrame_ = [this] { world_.frame(frameDelta_); };
}

// The table is a local static, built on first use, so registrars in other source files can add to
// it during static initialization in whatever order they run.
std::map<std::string, Driver::Command>& Driver::commands() {
    // Filled by static registrars before main and read-only afterwards.
    static std::map<std::string, Command> table;
    return table;
}

bool Driver::quitRequested() const {
    return quit_ || world_.quitRequested();
}

bool Driver::registerCommand(std::string name, std::vector<std::string> arguments,
                             Handler handler) {
    // Registering a name again replaces the earlier command. The constant true result lets
    // registrations be chained with && in a static initializer.
    commands()[std::move(name)] = Command{std::move(arguments), std::move(handler)};
    return true;
}

std::string Driver::handleLine(std::string_view line) {
    // Accepts lines ended by CR LF; the CR does not count towards the length limit.
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    Json answer;
    if (line.size() > kMaxLineBytes)
        return failure("line longer than " + std::to_string(kMaxLineBytes) + " bytes").dump();
    // The last argument turns parse exceptions off: bad text yields a discarded value, tested
    // next.
    Json command = Json::parse(line.begin(), line.end(), nullptr, false);
    if (command.is_discarded())
        answer = failure("malformed line: expected one JSON object");
    else
        answer = handle(command);
    // Names and log lines come from files and the game: never let a stray byte kill the answer.
    return answer.dump(-1, ' ', false, Json::error_handler_t::replace);
}

// Checks the shape, the command name and the argument names before the handler runs, so a refused
// command has changed nothing. Handler exceptions become failure answers here and do not reach the
// caller.
Json Driver::handle(const Json& command) {
    if (!command.is_object()) return failure("expected a JSON object {\"cmd\": ...}");
    if (!command.contains("cmd") || !command["cmd"].is_string())
        return failure("missing \"cmd\": expected the command name as a string");
    const std::string name = command["cmd"].get<std::string>();
    auto it = commands().find(name);
    if (it == commands().end()) {
        if (const char* layer = missingLayer(name))
            return failure(name + " needs " + layer + ", which this build does not have yet");
        return failure("unknown command \"" + name + "\"");
    }
    const Command& c = it->second;
    // A misspelt optional argument would otherwise be silently ignored: "log" with "sinc" is
    // refused, and the error lists "since".
    for (auto arg = command.begin(); arg != command.end(); ++arg) {
        if (arg.key() == "cmd") continue;
        bool known = false;
        for (const auto& a : c.arguments) known = known || a == arg.key();
        if (!known)
            return failure(name + ": unknown argument \"" + arg.key() + "\" (takes " +
                           listOf(c.arguments) + ")");
    }
    Json answer = Json::object();
    try {
        c.handler(*this, command, answer);
    } catch (const DriverError& e) {
        // A fresh object is returned, so whatever the handler had already put in answer is
        // dropped.
        return failure(name + ": " + e.what());
    } catch (const std::exception& e) {
        return failure(name + ": exception: " + e.what());
    }
    // Set after the handler, because some handlers, such as "file", assign a whole new object to
    // answer.
    answer["ok"] = true;
    return answer;
}

void Driver::runFrames(std::int64_t n) {
    // quit_ is tested before each frame, so a quit during one frame stops the rest; a count of
    // zero or less runs none.
    for (std::int64_t i = 0; i < n && !quit_; ++i) runFrame_();
}

Json Driver::clock() const {
    const Time& t = world_.time();
    return Json{{"frame", t.frameCount}, {"time", t.time}, {"realTime", t.realTime}};
}

// heldTouches_ keeps the last position of each finger that is down, from which the next movement
// is derived: Began at (10, 10), then Moved to (15, 10), gives a delta of (5, 0).
void Driver::queueTouch(int fingerId, TouchPhase phase, glm::vec2 position) {
    Touch t;
    t.fingerId = fingerId;
    t.phase = phase;
    t.position = position;
    auto held = heldTouches_.find(fingerId);
    // A Began, or a finger not known to be down, has no earlier position, so the delta keeps its
    // default.
    if (phase != TouchPhase::Began && held != heldTouches_.end())
        t.deltaPosition = position - held->second;
    // Forgetting the finger makes its id free for freeFingerId() again.
    if (phase == TouchPhase::Ended || phase == TouchPhase::Cancelled)
        heldTouches_.erase(fingerId);
    else
        heldTouches_[fingerId] = position;
    world_.input().queueTouch(t);
}

// Press and release are queued a frame apart. After a quit request runFrames() does nothing, but
// the release is still queued, so the finger does not stay held.
Json Driver::tapAt(glm::vec2 at) {
    const int finger = freeFingerId();
    queueTouch(finger, TouchPhase::Began, at);
    runFrames(1);
    queueTouch(finger, TouchPhase::Ended, at);
    runFrames(1);
    return clock();
}

// The lowest id not held: with 0 and 2 down it gives 1. The id is not reserved until queueTouch()
// gets its Began.
int Driver::freeFingerId() const {
    int id = 0;
    while (heldTouches_.count(id)) ++id;
    return id;
}

// The lookup's own error text becomes a DriverError, which handle() turns into the failure answer.
GameObject& Driver::object(std::string_view path) const {
    std::string error;
    GameObject* o = findObjectByPath(world_, path, error);
    if (!o) throw DriverError(error);
    return *o;
}

// The result refers into cmd and is valid only as long as cmd is. A key holding null counts as
// present and is left to the caller's type check.
const Json& Driver::require(const Json& cmd, const char* key) {
    if (!cmd.contains(key)) throw DriverError(std::string("missing \"") + key + "\"");
    return cmd[key];
}

double Driver::number(const Json& cmd, const char* key) {
    const Json& v = require(cmd, key);
    if (!v.is_number() || !std::isfinite(v.get<double>()))
        throw DriverError(std::string(key) + ": expected a number");
    return v.get<double>();
}

std::int64_t Driver::wholeNumber(const Json& cmd, const char* key, std::int64_t min) {
    const Json& v = require(cmd, key);
    // The unsigned test comes before the signed read, since a value above INT64_MAX would wrap:
    // 18446744073709551615 would read as -1. A number written as 3.0 is a float and is refused.
    if (!v.is_number_integer() || (v.is_number_unsigned() && v.get<std::uint64_t>() > INT64_MAX) ||
        v.get<std::int64_t>() < min)
        throw DriverError(std::string(key) + ": expected a whole number of " + std::to_string(min) +
                          " or more");
    return v.get<std::int64_t>();
}

std::string Driver::string(const Json& cmd, const char* key) {
    const Json& v = require(cmd, key);
    if (!v.is_string()) throw DriverError(std::string(key) + ": expected a string");
    return v.get<std::string>();
}

bool Driver::boolean(const Json& cmd, const char* key) {
    const Json& v = require(cmd, key);
    if (!v.is_boolean()) throw DriverError(std::string(key) + ": expected true or false");
    return v.get<bool>();
}

glm::vec2 Driver::point(const Json& cmd, const char* key) {
    const Json& v = require(cmd, key);
    // The array and size tests come first, so that the two elements are indexed only when they
    // exist.
    if (!v.is_array() || v.size() != 2 || !v[0].is_number() || !v[1].is_number())
        throw DriverError(std::string(key) + ": expected a screen point [x, y]");
    return {v[0].get<float>(), v[1].get<float>()};
}

}  // namespace engine
