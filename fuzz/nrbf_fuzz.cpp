// libFuzzer target: any bytes given to the save-file readers.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "flow/NrbfCodec.h"

using Tovik::Common::NrbfCodec;
using Tovik::Common::SaveReadStatus;

namespace {

// Whatever the reader accepts, the writer must write back into a file the reader takes again as
// the same record; otherwise a load followed by a save would lose the player's progress.
void CheckPlayerRoundTrip(const Tovik::Common::PlayerData& data) {
    const auto again = NrbfCodec::ReadPlayerData(NrbfCodec::WritePlayerData(data));
    if (again.status != SaveReadStatus::Ok) std::abort();
    const auto& back = *again.record;
    if (back.level != data.level || back.resource != data.resource ||
        back.playCounter != data.playCounter ||
        back.progressStartLevel != data.progressStartLevel ||
        back.progressEndLevel != data.progressEndLevel || !(*back.prices == *data.prices)) {
        std::abort();
    }
}

void CheckGridRoundTrip(const Tovik::Common::GridData& data) {
    const auto again = NrbfCodec::ReadGridData(NrbfCodec::WriteGridData(data));
    if (again.status != SaveReadStatus::Ok) std::abort();
    if (!(*again.record->currentGrid == *data.currentGrid)) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span<const std::uint8_t> bytes(data, size);
    const auto player = NrbfCodec::ReadPlayerData(bytes);
    const auto grid = NrbfCodec::ReadGridData(bytes);
    // A result is either a record or a reason, never both nor neither.
    if ((player.status == SaveReadStatus::Ok) != player.record.has_value()) std::abort();
    if ((grid.status == SaveReadStatus::Ok) != grid.record.has_value()) std::abort();
    if (player.status == SaveReadStatus::Unreadable && player.error.empty()) std::abort();
    if (player.status == SaveReadStatus::Ok) CheckPlayerRoundTrip(*player.record);
    if (grid.status == SaveReadStatus::Ok) CheckGridRoundTrip(*grid.record);
    return 0;
}
