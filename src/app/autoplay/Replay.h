// Replay files: JSON lines holding a run's seed, the game's version, the files of the data
// folder it started from and every input event with its frame, then the frame it ended on and
// a digest of the files it ended with. A replay feeds the same input on the same frames to a
// world made the same way, so it ends with the same files, byte for byte.
#pragma once

#include <string>

#include "app/autoplay/Campaign.h"

namespace autoplay {

// Plays `plan` with the bot over a scratch data folder and writes its replay to `file`; the
// folder's end state is copied to `keep` when given. Returns the exit status.
int recordCampaign(CampaignPlan plan, const std::string& file, const std::string& keep);

// Plays `file` back headless over `dataDir` (a new or empty folder; a scratch folder when
// empty) and checks the files it ends with. Returns the exit status.
int runReplay(const std::string& file, const std::string& assets, const std::string& dataDir);

}  // namespace autoplay
