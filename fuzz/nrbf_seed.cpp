// Writes the save-file fuzz corpus with the codec itself, so the seeds are files the game writes.
#include <cstdio>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "flow/NrbfCodec.h"

using namespace Tovik::Common;

namespace {

// A failed open leaves the stream in its failed state, the write then does nothing, and the
// closing test reports false for either failure.
bool Write(const std::string& folder, const char* name, const std::vector<std::uint8_t>& bytes) {
    std::ofstream out(folder + "/" + name, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: nrbf_seed <corpus folder>\n");
        return 2;
    }
    const std::string folder = argv[1];
    bool ok = true;

    PlayerData fresh;
    fresh.level = "Level1";
    fresh.playCounter = fresh.progressStartLevel = fresh.progressEndLevel = 1;
    // The &= does not short-circuit, so a seed that cannot be written turns the exit status to 1
    // but the later ones are still tried.
    ok &= Write(folder, "manager-fresh.tovik", NrbfCodec::WritePlayerData(fresh));

    PlayerData risen = fresh;
    risen.level = "Level4";
    risen.resource = 1250.5f;
    risen.playCounter = 4;
    risen.prices = std::make_shared<ManagedList>(std::vector<float>{10.0f, 25.0f, 60.0f});
    // Changing the list after building it gives a seed whose prices went through edits, not just
    // construction.
    risen.prices->Set(0, 12.0f);
    risen.prices->Add(150.0f);
    ok &= Write(folder, "manager-risen-prices.tovik", NrbfCodec::WritePlayerData(risen));

    ok &= Write(folder, "grid-never-filled.tovik",
                NrbfCodec::WriteGridData(GridData(std::make_shared<ManagedDictionary>())));

    // Filled and then emptied, to give the corpus a second empty grid with a different past from
    // the never-filled one above.
    auto cleared = std::make_shared<ManagedDictionary>();
    cleared->Add(0, 1);
    cleared->Clear();
    ok &= Write(folder, "grid-cleared.tovik", NrbfCodec::WriteGridData(GridData(cleared)));

    auto board = std::make_shared<ManagedDictionary>();
    // Cells 0, 2, 4, 6, 8 and 10 get 1, 4, 16, 2, 8 and 1: gaps between keys, and one value that
    // appears twice.
    for (int cell = 0; cell < 12; cell += 2) board->Add(cell, 1 << (cell % 5));
    ok &= Write(folder, "grid-board.tovik", NrbfCodec::WriteGridData(GridData(board)));

    return ok ? 0 : 1;
}
