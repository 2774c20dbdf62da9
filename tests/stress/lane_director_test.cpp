// The lane director's soldiers aim at the nearest live walker: its search, which skips walkers
// that cannot be nearest, finds what a plain scan of every live walker finds, frame after frame
// as the lane empties and refills.
#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "engine/transform.h"
#include "stress/LaneStressDirector.h"
#include "stress/LaneStressScene.h"
#include "stress/LaneWalker.h"
#include "test_support/test_world.h"

TEST(LaneDirector, NearestWalkersMatchesAPlainScanEveryFrame) {
    engine::WorldOptions options = quietWorld();
    options.seed = 1;
    engine::World w(options);
    LaneStressConfig config;
    config.walkers = 1000;
    config.visuals = false;
    registerLaneStressScene(w, config);
    ASSERT_TRUE(w.loadSceneNow("LaneStress"));
    int checked = 0;
    // 30 s of a crowded lane: the first walkers reach the wall and new ones take their places.
    for (int frame = 0; frame < 1500; ++frame) {
        w.frame(engine::Time::kFixedDelta);
        LaneStressDirector* director = laneStressDirector(w);
        ASSERT_NE(director, nullptr);
        float best[3] = {-1, -1, -1};
        for (const LaneWalker* walker : w.findObjectsOfType<LaneWalker>()) {
            if (!walker->Live()) continue;
            for (int j = 0; j < 3; ++j) {
                const glm::vec3 d =
                    walker->transform().position() - LaneStressDirector::kSoldiers[j];
                const float d2 = glm::dot(d, d);
                if (best[j] < 0 || d2 < best[j]) best[j] = d2;
            }
        }
        glm::vec3 found[3];
        ASSERT_EQ(director->NearestWalkers(found), best[0] >= 0);
        if (best[0] < 0) continue;
        for (int j = 0; j < 3; ++j) {
            const glm::vec3 d = found[j] - LaneStressDirector::kSoldiers[j];
            ASSERT_EQ(glm::dot(d, d), best[j]) << "soldier " << j << ", frame " << frame;
        }
        ++checked;
    }
    EXPECT_GT(checked, 1400);
    EXPECT_GT(laneStressDirector(w)->Kills(), 0);
}
