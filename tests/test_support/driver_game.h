// A headless run of the real executable over one data folder, with the small steps the play
// tests share: answers that must succeed, scene reads, screen points, taps and the saved grid.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "flow/NrbfCodec.h"
#include "test_support/base64_decode.h"
#include "test_support/driver_process.h"
#include "test_support/temp_dir.h"

class DriverGame {
  public:
    using json = nlohmann::json;

    // `extra` follows the standard arguments; the game's standard error goes to `log`.
    explicit DriverGame(const TempDir& data, std::vector<std::string> extra = {},
                        const std::string& log = "",
                        const std::string& assets = HOLDFAST_ASSETS_DIR)
        : d_(args(data, assets, std::move(extra)), log) {}

    // Every answer is expected to succeed; a refusal fails the test with the command beside it.
    json send(const json& c) {
        json a = d_.send(c);
        EXPECT_EQ(a["ok"], true) << c.dump() << " -> " << a.dump();
        return a;
    }
    void frames(int n) { send({{"cmd", "frames"}, {"n", n}}); }
    void seconds(double s) { send({{"cmd", "seconds"}, {"s", s}}); }
    json get(const std::string& path, const std::string& component, const std::string& field) {
        return send(
            {{"cmd", "get"}, {"path", path}, {"component", component}, {"field", field}})["value"];
    }
    bool active(const std::string& path) {
        return send({{"cmd", "tree"}, {"path", path}})["tree"]["active"] == true;
    }
    bool shown(const std::string& name) {
        return !send({{"cmd", "find"}, {"name", name}})["paths"].empty();
    }
    std::vector<std::string> tokens() {
        return send({{"cmd", "find"}, {"tag", "UIBall"}})["paths"].get<std::vector<std::string>>();
    }
    std::vector<float> at(const std::string& path) {
        const json s = send({{"cmd", "screen"}, {"path", path}});
        return {s["x"].get<float>(), s["y"].get<float>()};
    }
    void tap(const std::string& path) {
        const std::vector<float> p = at(path);
        send({{"cmd", "tap"}, {"x", p[0]}, {"y", p[1]}});
    }
    // Powers in the grid file, by cell index; `mustReadCleanly` also fails a damaged file.
    std::vector<std::pair<int, int>> savedGrid(bool mustReadCleanly = false) {
        json f = send({{"cmd", "file"}, {"name", "grid.tovik"}});
        if (f["exists"] != true) return {};
        const std::vector<std::uint8_t> bytes = base64Decode(f["base64"].get<std::string>());
        auto read = Tovik::Common::NrbfCodec::ReadGridData(bytes);
        if (mustReadCleanly) {
            EXPECT_EQ(read.status, Tovik::Common::SaveReadStatus::Ok) << read.error;
        }
        std::vector<std::pair<int, int>> out;
        if (read.record && read.record->currentGrid)
            for (const auto& e : read.record->currentGrid->Entries()) out.push_back(e);
        return out;
    }
    void quit() {
        send({{"cmd", "quit"}});
        EXPECT_EQ(d_.wait(), 0);
    }

  protected:
    DriverProcess& process() { return d_; }

  private:
    static std::vector<std::string> args(const TempDir& data, const std::string& assets,
                                         std::vector<std::string> extra) {
        std::vector<std::string> a = {"--headless", "--driver",   "--assets",
                                      assets,       "--data-dir", data.path().string()};
        a.insert(a.end(), extra.begin(), extra.end());
        return a;
    }
    DriverProcess d_;
};
