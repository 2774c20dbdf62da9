// A small level for the tutorial: the game state with a coin counter, a pulsing buy button, a
// hidden start button, an attach point, balls of given powers on a canvas, and the tutorial
// with its hand. The board, soldiers and enemies are stood in for by raising their channels.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/world.h"
#include "presentation/Tweener.h"
#include "test_support/temp_dir.h"
#include "tutorial/Tutorial.h"

struct TutorialOptions {
    float coins = 0;
    std::optional<int> stored{};  // "TutoState" before the level starts; none: first play
    TutoStates sceneState = TutoStates::FirstBuy;
    std::vector<int> balls = {1};  // powers of the balls, in lookup order
};

class TutorialWorld {
  public:
    static constexpr glm::vec3 kAttachPoint{300, -250, 0};
    static constexpr glm::vec3 kHandStart{-400, 0, 0};
    static constexpr glm::vec3 kHandOffset{0, 20, -30};

    explicit TutorialWorld(TutorialOptions options = {});

    TempDir dir;
    engine::World world;
    TutorialOptions options;
    engine::Handle<Tutorial> tutorial;
    engine::Handle<engine::Button> buyButton;
    engine::Handle<engine::Button> startButton;
    engine::Handle<engine::Image> hand;
    engine::Handle<engine::GameObject> canvas;
    std::vector<engine::Handle<engine::GameObject>> balls;

    void frames(int n = 1) {
        for (int i = 0; i < n; ++i) world.frame(1.0f / 60.0f);
    }
    // Runs frames until `s` more seconds of game time have passed.
    void seconds(double s);

    void setCoins(float amount);
    engine::GameObject& addBall(int power, glm::vec3 localPosition);
    glm::vec3 ballPosition(std::size_t i) const;

    std::optional<int> stored() const;
    bool pulsing() const;
    bool startShown() const { return startButton->gameObject().activeSelf(); }
    glm::vec3 handPosition() const;
    float handAlpha() const;
    bool handShown() const { return hand->enabled(); }
    std::string field(const char* name) const;
};
