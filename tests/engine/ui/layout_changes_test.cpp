// The layout pass follows only what a change can move: every kind of change still reaches the
// rectangles it moves, and after each frame a pass over every rectangle would move nothing.
#include <cstring>
#include <functional>

#include "engine/ui/slider.h"
#include "engine/ui/ui_fixture.h"

using namespace engine;

namespace {

bool sameBits(glm::vec2 a, glm::vec2 b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

class LayoutChangesTest : public UiFixture {
  protected:
    // HUD > Panel (stretched) > Row (along the top) > Item, Pooled (inactive); HUD > Side;
    // Panel > Plain (no rectangle) > Loose; Panel > Shell > Inner.
    void SetUp() override {
        hud = &overlay().gameObject();
        panel = &add(*hud, "Panel", {0, 0}, {-100, -100}, {0, 0}, {1, 1});
        row = &add(*panel, "Row", {0, -150}, {0, 200}, {0, 1}, {1, 1});
        item = &add(*row, "Item", {-50, 0}, {80, 80}, {1, 0.5f}, {1, 0.5f});
        pooled = &add(*row, "Pooled", {10, 10}, {20, 20}, {0, 0}, {0, 0});
        pooled->setActive(false);
        side = &add(*hud, "Side", {0, 0}, {300, 0}, {1, 0}, {1, 1});
        GameObject& plain = world.createObject("Plain", &panel->transform());
        loose = &add(plain, "Loose", {5, 5}, {10, 10}, {0, 0}, {0, 0});
        shell = &add(*panel, "Shell", {0, 100}, {-40, 50}, {0, 0.5f}, {1, 0.5f});
        inner = &add(*shell, "Inner", {4, 4}, {10, 10}, {0, 0}, {0, 0});
        frame();
    }

    GameObject& add(GameObject& parent, const char* name, glm::vec2 at, glm::vec2 size,
                    glm::vec2 anchorMin, glm::vec2 anchorMax) {
        GameObject& o = world.createObject(name, &parent.transform());
        auto& r = o.addComponent<RectTransform>();
        r.setAnchorMin(anchorMin);
        r.setAnchorMax(anchorMax);
        r.setSizeDelta(size);
        r.setAnchoredPosition(at);
        all.push_back(&o);
        return o;
    }
    static RectTransform& rt(GameObject* o) { return *o->getComponent<RectTransform>(); }

    // A pass over every rectangle, as if each one could have changed, moves none of them.
    void expectSettled() {
        const std::uint64_t pass = (std::uint64_t{1} << 60) + ++checks;
        for (GameObject* o : all) {
            RectTransform* r = o->getComponent<RectTransform>();
            if (!r || !r->isActiveAndEnabled()) continue;
            const glm::vec3 local = o->transform().localPosition();
            const glm::vec2 anchored = r->anchoredPosition();
            r->followParent(pass);
            const glm::vec3 after = o->transform().localPosition();
            EXPECT_EQ(std::memcmp(&local, &after, sizeof local), 0) << o->name() << " moved";
            EXPECT_TRUE(sameBits(anchored, r->anchoredPosition())) << o->name();
        }
    }

    GameObject *hud = nullptr, *panel = nullptr, *row = nullptr, *item = nullptr;
    GameObject *pooled = nullptr, *side = nullptr, *loose = nullptr, *shell = nullptr;
    GameObject* inner = nullptr;
    std::vector<GameObject*> all;
    std::uint64_t checks = 0;
};

}  // namespace

TEST_F(LayoutChangesTest, EveryKindOfChangeMovesWhatItShouldAndLeavesTheRestSettled) {
    Slider& bar = panel->addComponent<Slider>();
    bar.fillRect = &rt(shell);
    frame();
    struct Step {
        const char* what;
        std::function<void()> change;
        std::function<void()> setUp = nullptr;  // run and laid out before the positions are noted
    };
    // Each change keeps every rectangle's anchored position: the layout moves them with their
    // parents.
    const Step steps[] = {
        {"screen resized",
         [&] {
             world.input().setScreenSize({720, 1680});
         }},
        {"panel resized",
         [&] {
             rt(panel).setSizeDelta({-300, -20});
         }},
        {"row pivoted anew",
         [&] {
             rt(row).setPivot({0, 1});
         }},
        {"row resized while the pooled one sleeps, then woken", [&] { pooled->setActive(true); },
         [&] {
             rt(row).setSizeDelta({-60, 240});
         }},
        {"shell resized while its rectangle is off",
         [&] {
             rt(shell).setEnabled(false);
             rt(shell).setSizeDelta({-80, 90});
         }},
        {"panel resized while the shell is off, then the shell on again",
         [&] { rt(shell).setEnabled(true); },
         [&] {
             rt(panel).setSizeDelta({-120, -60});
         }},
        {"slider fill moved", [&] { bar.setValue(0.25f); }},
        {"side resized through reflection, as a copy is made",
         [&] { rt(side).typeInfo().findField("sizeDelta")->copy(rt(loose), rt(side), {}); }},
        {"item given a new parent, then that parent resized",
         [&] {
             rt(side).setSizeDelta({200, -40});
         },
         [&] { item->transform().setParent(&side->transform()); }},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        if (s.setUp) {
            s.setUp();
            frame();
        }
        std::vector<glm::vec2> before;
        for (GameObject* o : all) before.push_back(rt(o).anchoredPosition());
        s.change();
        frame();
        expectSettled();
        for (std::size_t i = 0; i < all.size(); ++i) {
            const glm::vec2 now = rt(all[i]).anchoredPosition();
            EXPECT_NEAR(now.x, before[i].x, 1e-3) << all[i]->name();
            EXPECT_NEAR(now.y, before[i].y, 1e-3) << all[i]->name();
        }
    }
}

TEST_F(LayoutChangesTest, ANewParentOrAGoneRectangleStartsANewReference) {
    // Re-parented and the new parent resized before any layout: the position the re-parenting
    // left stays, measured from the new parent as it now is.
    item->transform().setParent(&side->transform());
    rt(side).setSizeDelta({500, 10});
    const glm::vec3 left = item->transform().localPosition();
    frame();
    expectSettled();
    EXPECT_EQ(item->transform().localPosition(), left);
    const glm::vec2 anchored = rt(item).anchoredPosition();
    rt(side).setSizeDelta({100, 10});
    frame();
    expectSettled();
    EXPECT_NEAR(rt(item).anchoredPosition().x, anchored.x, 1e-3);

    // The row's rectangle goes: what hangs from it now measures from no rectangle at all, keeping
    // its anchored position, and a later change to the panel no longer reaches it.
    pooled->setActive(true);
    frame();
    const glm::vec2 pooledAnchored = rt(pooled).anchoredPosition();
    world.destroy(rt(row));
    frame();
    frame();
    expectSettled();
    EXPECT_NEAR(rt(pooled).anchoredPosition().x, pooledAnchored.x, 1e-3);
    EXPECT_NEAR(rt(pooled).anchoredPosition().y, pooledAnchored.y, 1e-3);
    const glm::vec3 pooledAt = pooled->transform().localPosition();
    rt(panel).setSizeDelta({-500, -500});
    frame();
    expectSettled();
    EXPECT_EQ(pooled->transform().localPosition(), pooledAt);
}
