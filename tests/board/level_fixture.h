// The board level fixture (tests/fixtures/board), run in-process: a world-space board of twelve
// cells seen through a real camera, touches at screen points, and helpers to read the board.
#pragma once

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "board/CellElementController.h"
#include "board/GridCell.h"
#include "board/MergeController.h"
#include "board/MergeGrid.h"
#include "engine/camera/camera.h"
#include "engine/probe.h"
#include "engine/scene/asset_store.h"
#include "engine/transform.h"
#include "engine/world.h"
#include "input/MobileControls.h"
#include "test_support/temp_dir.h"

class BoardLevel {
  public:
    explicit BoardLevel(const std::filesystem::path& dataFolder) : world(options(dataFolder)) {
        world.service<engine::AssetStore>().open(std::filesystem::path(HOLDFAST_FIXTURES_DIR) /
                                                 "board");
        EXPECT_TRUE(world.loadSceneNow("BoardLevel"));
        frames(2);  // the board and its cells start and are laid out
        grid = world.findWithTag("MergeGrid")->getComponent<MergeGrid>();
        world.findObjectOfType<Tovik::Common::MobileControls>()->StartGame(true);
    }

    void frames(int n = 1) { testkit::runFrames(world, n, 1.0f / 60.0f); }
    glm::vec2 screenOf(const glm::vec3& p) const {
        return glm::vec2(engine::Camera::main(world)->worldToScreenPoint(p));
    }
    glm::vec2 cellPoint(int index) const { return screenOf(cell(index)->transform().position()); }
    engine::Handle<GridCell> cell(int index) const { return grid->Cells().at(index); }
    engine::Handle<CellElementController> at(int index) const { return cell(index)->cellElement; }
    std::vector<int> powers() const {
        std::vector<int> out;
        for (const auto& c : grid->Cells())
            out.push_back(c->cellElement ? c->cellElement->power : -1);
        return out;
    }
    // Buys one element of each power and lets them settle.
    void buy(std::initializer_list<int> powersToBuy) {
        for (int p : powersToBuy) grid->AddCell(p);
        frames(20);
    }

    // One finger: down in one frame, then a move per point, then up at the last point.
    void touchDown(glm::vec2 at, int finger = 0) {
        world.input().queueTouch({finger, engine::TouchPhase::Began, at, {0, 0}});
        last_[finger] = at;
        frames(1);
    }
    void touchMove(glm::vec2 to, int finger = 0) {
        world.input().queueTouch({finger, engine::TouchPhase::Moved, to, to - last_[finger]});
        last_[finger] = to;
        frames(1);
    }
    void touchUp(glm::vec2 at, int finger = 0) {
        world.input().queueTouch({finger, engine::TouchPhase::Ended, at, at - last_[finger]});
        frames(1);
    }
    void drag(glm::vec2 from, glm::vec2 to, int steps = 4) {
        touchDown(from);
        for (int i = 1; i <= steps; ++i) touchMove(from + (to - from) * (float(i) / float(steps)));
        touchUp(to);
    }

    engine::World world;
    engine::Handle<MergeGrid> grid;

  private:
    static engine::WorldOptions options(const std::filesystem::path& folder) {
        engine::WorldOptions o = quietWorld();
        o.dataFolder = folder;
        return o;
    }
    std::map<int, glm::vec2> last_;
};

// Counts the selection channels' raisings while the world lives.
struct SelectionRecord {
    explicit SelectionRecord(engine::World& w) {
        auto& o = w.createObject("SelectionRecord");
        MergeController::selectEvent.add(
            o, [this](engine::Handle<CellElementController> e) { selected.push_back(e.get()); });
        MergeController::unSelectEvent.add(o, [this] { ++unselects; });
    }
    std::vector<CellElementController*> selected;
    int unselects = 0;
};
