// The world's way to the front end's screenshots: the desktop app installs itself here while it
// runs; headless runs have none, and the driver's `screenshot` command says so.
#pragma once

#include <filesystem>
#include <functional>
#include <string>

#include "engine/service.h"

namespace platform {

class ScreenCapture : public engine::Service {
  public:
    using engine::Service::Service;

    // Renders the current frame at `factor` times the screen's width and height and writes it as
    // a PNG to `file`, relative to the data folder. Answers the written path, or false with
    // `error`.
    using Capturer = std::function<bool(const std::string& file, int factor,
                                        std::filesystem::path& written, std::string& error)>;
    void setCapturer(Capturer c) { capturer_ = std::move(c); }
    bool available() const { return static_cast<bool>(capturer_); }
    bool capture(const std::string& file, int factor, std::filesystem::path& written,
                 std::string& error) const {
        if (!capturer_) {
            error = "screenshots need windowed or offscreen rendering; this run has no renderer";
            return false;
        }
        return capturer_(file, factor, written, error);
    }

  private:
    Capturer capturer_;
};

}  // namespace platform
