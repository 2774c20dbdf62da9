// Screenshots that the game and the driver ask for. The engine draws nothing itself: the front end
// that renders (the desktop window or the offscreen renderer) installs a capturer while it runs;
// a headless run has none, and every request is refused with a line that says so.
//
// File names are relative to the data folder and stay inside it. Limits: a size factor of 1 to
// kMaxFactor, and at most kMaxPending requests waiting for one frame to be drawn.
#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "engine/service.h"

namespace engine {

class ScreenshotService : public Service {
  public:
    using Service::Service;

    static constexpr int kMaxFactor = 8;
    static constexpr int kMaxPending = 16;

    // Renders the current scene at `factor` times the screen's width and height and writes it as
    // a PNG to `relative` (already checked to stay inside the data folder). Answers the written
    // path, or false with `error`.
    using Capturer = std::function<bool(const std::filesystem::path& relative, int factor,
                                        std::filesystem::path& written, std::string& error)>;
    void setCapturer(Capturer c) { capturer_ = std::move(c); }
    bool available() const { return static_cast<bool>(capturer_); }

    // Captures now, between frames (the driver's `screenshot`). False with `error` on a refused
    // name or factor, with no renderer, or when the file cannot be written.
    bool capture(const std::string& file, int factor, std::filesystem::path& written,
                 std::string& error);

    // Game code's way: the picture is taken once this frame has been drawn, so it shows the frame
    // as the player sees it. A request that cannot be met (no renderer, a bad name, too many
    // waiting) is logged with its reason at once and answers false; a capture that fails later
    // (a full disk) is logged when it fails. The game goes on either way.
    bool request(const std::string& file, int factor);
    // The front end, after drawing a frame: takes every waiting request, in order.
    void carryOutRequests();
    std::size_t pending() const { return pending_.size(); }

    // `file` as a path relative to the data folder that cannot leave it: not empty, not absolute,
    // no ".." step, naming a file. False with `error` otherwise.
    static bool insideDataFolder(const std::string& file, std::filesystem::path& relative,
                                 std::string& error);

  private:
    bool check(const std::string& file, int factor, std::filesystem::path& relative,
               std::string& error) const;

    struct Request {
        std::filesystem::path relative;
        int factor = 1;
    };
    Capturer capturer_;
    std::vector<Request> pending_;
};

}  // namespace engine
