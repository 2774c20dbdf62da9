#include "platform/render/sprite_kind.h"

#include <gtest/gtest.h>

namespace {

using platform::SpriteKind;

// The token templates name their weapon icon in plain words: every spelling a designer is likely
// to write must land on the same drawing.
TEST(SpriteKind, WeaponNamesParse) {
    const struct {
        const char* name;
        SpriteKind kind;
    } cases[] = {
        {"knife", SpriteKind::Knife},
        {"Axe", SpriteKind::Axe},
        {"pistol", SpriteKind::Pistol},
        {"shotgun", SpriteKind::Shotgun},
        {"SMG", SpriteKind::Smg},
        {"rifle", SpriteKind::Rifle},
        {"rocket launcher", SpriteKind::RocketLauncher},
        {"rocket_launcher", SpriteKind::RocketLauncher},
        {"plasma-gun", SpriteKind::PlasmaGun},
        {"Plasma Gun", SpriteKind::PlasmaGun},
    };
    for (const auto& c : cases) {
        SpriteKind k = SpriteKind::Solid;
        EXPECT_TRUE(platform::parseSpriteKind(c.name, k)) << c.name;
        EXPECT_EQ(k, c.kind) << c.name;
    }
    SpriteKind k = SpriteKind::Solid;
    EXPECT_FALSE(platform::parseSpriteKind("laser sword", k));
}

}  // namespace
