// Replay files: JSON lines holding a run's seed, the game's version, the files of the data
// folder it started from and every input event with its frame, then the frame it ended on and
// a digest of the files it ended with. A replay feeds the same input on the same frames to a
// world made the same way, so it ends with the same files, byte for byte.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "app/autoplay/Campaign.h"
#include "app/autoplay/InputLog.h"

namespace engine {
class World;
}

namespace autoplay {

// Plays `plan` with the bot over a scratch data folder and writes its replay to `file`; the
// folder's end state is copied to `keep` when given. Returns the exit status.
int recordCampaign(CampaignPlan plan, const std::string& file, const std::string& keep);

// The screen a replay's input was given on, in pixels.
struct ReplayScreen {
    double width = 1080, height = 1920;
};

// An input command with its screen points scaled by (sx, sy): the same spots on another screen.
nlohmann::json scaleInput(const nlohmann::json& command, double sx, double sy);

struct ReplayOptions {
    std::string assets;
    std::string dataDir;  // a new or empty folder; a scratch folder when empty
    // Plays the input in a window instead of headless: given the world (scene not loaded yet),
    // the frame delta, the input and the last frame; answers the exit status.
    std::function<int(engine::World&, double dt, ReplayScreen screen, const InputLog& events,
                      std::int64_t end)>
        window;
};

// Plays `file` back over the options' data folder and checks the files it ends with. Returns
// the exit status.
int runReplay(const std::string& file, const ReplayOptions& options);

}  // namespace autoplay
