// Screenshot requests: the checks every capture passes, and the queue drawn frames empty.
#include "engine/screenshot_service.h"

#include "engine/world.h"

namespace engine {

namespace {
// Two routes lead to the capturer: capture calls it at once and hands back its answer, while
// request queues a normalized path and factor for carryOutRequests to pass on after the frame.
// Both run check first, so the capturer gets a relative path inside the data folder and a factor
// in range. Failures of the direct route come back in `error`; those of the queue go to the
// world's log.
constexpr const char* kNoRenderer =
    "this run has no renderer (screenshots need windowed or offscreen rendering)";
}

bool ScreenshotService::insideDataFolder(const std::string& file, std::filesystem::path& relative,
                                         std::string& error) {
    // Normalizing first folds inner steps: "shots/../a.png" becomes "a.png" and passes, while
    // "a/../../b.png" becomes "../b.png" and is refused by the loop below.
    const std::filesystem::path p = std::filesystem::path(file).lexically_normal();
    // The root-name test stops a Windows path such as "C:a.png", which does not count as absolute.
    // "shots/" has no file name and is refused too.
    bool ok = !file.empty() && !p.is_absolute() && !p.has_root_name() && !p.empty() &&
              p.has_filename() && p.filename() != "." && p.filename() != "..";
    for (const auto& part : p)
        if (part == "..") ok = false;
    if (!ok) {
        error = "\"" + file + "\": expected a file name relative to the data folder, inside it";
        return false;
    }
    relative = p;
    return true;
}

bool ScreenshotService::check(const std::string& file, int factor, std::filesystem::path& relative,
                              std::string& error) const {
    // The renderer is tested last, so a bad name or factor is reported as such even in a headless
    // run.
    if (!insideDataFolder(file, relative, error)) return false;
    if (factor < 1 || factor > kMaxFactor) {
        error = "size factor " + std::to_string(factor) + " of \"" + file + "\" is outside 1 to " +
                std::to_string(kMaxFactor);
        return false;
    }
    if (!capturer_) {
        error = kNoRenderer;
        return false;
    }
    return true;
}

bool ScreenshotService::capture(const std::string& file, int factor, std::filesystem::path& written,
                                std::string& error) {
    std::filesystem::path relative;
    if (!check(file, factor, relative, error)) return false;
    return capturer_(relative, factor, written, error);
}

bool ScreenshotService::request(const std::string& file, int factor) {
    std::filesystem::path relative;
    std::string error;
    if (!check(file, factor, relative, error)) {
        // No renderer is how a headless run is, not a fault of the game.
        if (!capturer_ && error == kNoRenderer)
            world().log().warningf("Screenshot {} not taken: {}", file, error);
        else
            world().log().errorf("Screenshot {} not taken: {}", file, error);
        return false;
    }
    if (pending_.size() >= static_cast<std::size_t>(kMaxPending)) {
        world().log().errorf("Screenshot {} not taken: {} are already waiting for this frame", file,
                             kMaxPending);
        return false;
    }
    pending_.push_back({relative, factor});
    return true;
}

void ScreenshotService::carryOutRequests() {
    // Taken out first: a capturer that runs game code cannot grow the list being walked.
    std::vector<Request> due;
    due.swap(pending_);
    for (const Request& r : due) {
        std::filesystem::path written;
        std::string error;
        if (!capturer_) error = kNoRenderer;
        // The capturer is tested again because it may have been removed since the request was
        // queued. A failed request is logged and dropped, not queued again.
        if (capturer_ && capturer_(r.relative, r.factor, written, error)) continue;
        world().log().errorf("Screenshot {} not taken: {}", r.relative.string(), error);
    }
}

}  // namespace engine
