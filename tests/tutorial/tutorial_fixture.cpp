// The tutorial test level.
#include "tutorial/tutorial_fixture.h"

#include "board/CellElementController.h"
#include "core/Tags.h"
#include "engine/probe.h"
#include "engine/reflect/contexts.h"
#include "engine/transform.h"
#include "flow/GameManager.h"
#include "flow/Resource.h"
#include "test_support/level_parts.h"

namespace {

// Object references read as their names, so private handles can be compared in tests.
class NameContext : public engine::WriteContext {
  public:
    // A null reference becomes JSON null, which keeps it apart from an object with an empty name.
    engine::Json objectPath(const engine::GameObject* object) const override {
        return object ? engine::Json(object->name()) : engine::Json();
    }
    engine::Json assetName(const engine::Asset*) const override { return {}; }
};

// Looks the field up by its reflected name, which is how the helpers below reach private state. An
// unknown name gives JSON null instead of failing, so a misspelt field reads like an unset one.
engine::Json ReadField(const engine::Reflected& o, const engine::TypeInfo& type, const char* name) {
    const engine::FieldInfo* f = type.findField(name);
    if (!f) return {};
    return f->toJson(o, NameContext{});
}

}  // namespace

TutorialWorld::TutorialWorld(TutorialOptions opts)
    : world(testWorld(dir.path())), options(std::move(opts)) {
    // Has to happen before the scene loads, so the tutorial finds the value when it starts.
    // Without a stored option the key stays absent, which differs from storing 0.
    if (options.stored) world.settings().setInt(Tutorial::kStateKey, *options.stored);
    world.registerScene("Tuto", [this](engine::World& w) {
        testkit::addGameState(w, options.coins);

        auto& canvasObject = w.createObject("Canvas");
        // Set before the balls are made, because addBall() parents them through this handle.
        canvas = &canvasObject;
        auto& buy = w.createObject("Buy", &canvasObject.transform());
        buyButton = &buy.addComponent<engine::Button>();
        buy.addComponent<Tweener>().punchLoop = true;
        auto& start = w.createObject("Start", &canvasObject.transform());
        startButton = &start.addComponent<engine::Button>();
        start.setActive(false);
        auto& attach = w.createObject("AttachPoint", &canvasObject.transform());
        attach.transform().setLocalPosition(kAttachPoint);

        // Lays the balls out 100 units apart along x, so the third one is at x = 200.
        for (std::size_t i = 0; i < options.balls.size(); ++i)
            addBall(options.balls[i], {100.0f * static_cast<float>(i), 0, 0});

        auto& tutoObject = w.createObject("Tutorial", &canvasObject.transform());
        tutoObject.transform().setLocalPosition(kHandStart);
        auto& t = tutoObject.addComponent<Tutorial>();
        t.buyButton = buyButton;
        t.startButton = startButton;
        t.attachPosition = &attach.transform();
        t.state = options.sceneState;
        // The hand is a child of the tutorial object and moves with it, which is why
        // handPosition() reads the tutorial's transform.
        hand = &w.createObject("Hand", &tutoObject.transform()).addComponent<engine::Image>();
        hand->sprite = "hand";
        hand->color.a = 0;  // faded out, as a scene would lay it
        tutorial = &t;
    });
    world.loadSceneNow("Tuto");
    frames(1);
}

engine::GameObject& TutorialWorld::addBall(int power, glm::vec3 localPosition) {
    // The number in the name is the ball's index, not its power: a first ball of power 3 is still
    // "Ball0".
    auto& ball = world.createObject("Ball" + std::to_string(balls.size()), &canvas->transform());
    ball.setTag(Tags::UIBall);
    ball.addComponent<CellElementController>().power = power;
    ball.transform().setLocalPosition(localPosition);
    balls.emplace_back(&ball);
    return ball;
}

glm::vec3 TutorialWorld::ballPosition(std::size_t i) const {
    return balls.at(i)->transform().localPosition();
}

void TutorialWorld::seconds(double s) {
    // The small margin absorbs rounding in the summed frame times. At 1/60 s a frame, 0.5 s is
    // meant to take 30 frames; without the margin a sum just short of the target would add one
    // more. For `s` of 0 no frame runs.
    const double until = world.time().time + s - 1e-6;
    while (world.time().time < until) frames(1);
}

void TutorialWorld::setCoins(float amount) {
    Tovik::Common::GameManager::Instance().resources[0]->totalAmount = amount;
}

std::optional<int> TutorialWorld::stored() const {
    engine::Settings& s = const_cast<engine::World&>(world).settings();
    // Checked first so that a key never written is told apart from a stored state of 0.
    if (!s.hasKey(Tutorial::kStateKey)) return std::nullopt;
    return s.getInt(Tutorial::kStateKey);
}

bool TutorialWorld::pulsing() const {
    const Tweener* t = buyButton->gameObject().getComponent<Tweener>();
    const engine::Json j =
        ReadField(*t, engine::TypeRegistry::instance().of<Tweener>(), "_sequence");
    // A sequence that is null or has no "active" entry counts as not pulsing.
    return j.is_object() && j.value("active", false);
}

glm::vec3 TutorialWorld::handPosition() const {
    // A local position, in the same space as kHandStart.
    return tutorial->transform().localPosition();
}

float TutorialWorld::handAlpha() const {
    return hand->color.a;
}

std::string TutorialWorld::field(const char* name) const {
    const engine::Json j =
        ReadField(*tutorial, engine::TypeRegistry::instance().of<Tutorial>(), name);
    // Strings come back without quotes, so an object reference reads as the bare object name.
    // Other values come back as JSON text: a number as "3", an unset reference as "null".
    return j.is_string() ? j.get<std::string>() : j.dump();
}
