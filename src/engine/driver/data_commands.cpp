// Driver commands that read the game's stored state, and quit: settings, log, file, quit.
#include <fstream>
#include <sstream>

#include "engine/driver/base64.h"
#include "engine/driver/driver.h"
#include "engine/world.h"

namespace engine {

namespace {

void storedSettings(Driver& d, const Json&, Json& answer) {
    Json all = Json::object();
    for (const auto& entry : d.world().settings().all()) {
        // Named, not bound: a lambda may not capture a structured binding before clang 16.
        const auto& key = entry.first;
        std::visit(
            [&](const auto& v) {
                using V = std::decay_t<decltype(v)>;
                const char* type = std::is_same_v<V, int>     ? "int"
                                   : std::is_same_v<V, float> ? "float"
                                                              : "string";
                all[key] = Json{{"type", type}, {"value", v}};
            },
            entry.second);
    }
    answer["settings"] = std::move(all);
}

void logLines(Driver& d, const Json& cmd, Json& answer) {
    const std::int64_t since = cmd.contains("since") ? Driver::wholeNumber(cmd, "since", 0) : 0;
    Json lines = Json::array();
    for (const LogLine& l : d.world().log().linesSince(static_cast<std::size_t>(since)))
        lines.push_back(Json{{"n", l.n}, {"level", logLevelName(l.level)}, {"text", l.text}});
    answer["lines"] = std::move(lines);
}

// Only files inside the data folder are handed out: an absolute name, a ".." step or a link that
// leads outside is refused, so the driver cannot be used to read the rest of the disk.
std::filesystem::path confined(const std::filesystem::path& folder, const std::string& name) {
    namespace fs = std::filesystem;
    if (name.empty()) throw DriverError("name: expected a file name relative to the data folder");
    const fs::path rel(name);
    if (rel.is_absolute() || rel.has_root_name() || rel.has_root_directory())
        throw DriverError("name: \"" + name +
                          "\" is absolute; expected a name relative to the data folder");
    for (const auto& part : rel)
        if (part == "..") throw DriverError("name: \"" + name + "\" leads out of the data folder");
    std::error_code ec;
    const fs::path base = fs::weakly_canonical(folder, ec);
    const fs::path full = fs::weakly_canonical(folder / rel, ec);
    if (ec) throw DriverError("name: " + ec.message());
    auto b = base.begin(), f = full.begin();
    for (; b != base.end(); ++b, ++f)
        if (f == full.end() || *f != *b)
            throw DriverError("name: \"" + name + "\" leads out of the data folder");
    return full;
}

void file(Driver& d, const Json& cmd, Json& answer) {
    const std::string name = Driver::string(cmd, "name");
    const std::filesystem::path& folder = d.world().dataFolder();
    if (folder.empty()) throw DriverError("the game has no data folder");
    const std::filesystem::path path = confined(folder, name);
    std::error_code ec;
    if (std::filesystem::is_directory(path, ec))
        throw DriverError("name: \"" + name + "\" is a folder");
    if (!std::filesystem::exists(path, ec)) {
        answer = Json{{"exists", false}, {"size", 0}, {"base64", ""}};
        return;
    }
    // A pipe or a device would block the game for good.
    if (!std::filesystem::is_regular_file(path, ec))
        throw DriverError("name: \"" + name + "\" is not a regular file");
    std::ifstream in(path, std::ios::binary);
    if (!in) throw DriverError("name: \"" + name + "\" cannot be read");
    std::stringstream ss;
    ss << in.rdbuf();
    const std::string bytes = ss.str();
    answer = Json{{"exists", true}, {"size", bytes.size()}, {"base64", base64Encode(bytes)}};
}

void quit(Driver& d, const Json&, Json&) {
    d.requestQuit();
}

const bool registered = Driver::registerCommand("settings", {}, storedSettings) &&
                        Driver::registerCommand("log", {"since"}, logLines) &&
                        Driver::registerCommand("file", {"name"}, file) &&
                        Driver::registerCommand("quit", {}, quit);

}  // namespace

}  // namespace engine
