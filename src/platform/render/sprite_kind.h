// The sprites we draw procedurally, by name, and the text of a label (drawn from a texture).
#pragma once

#include <cstdint>
#include <string_view>

namespace platform {

// Shader-side numbers: keep in step with the sprite fragment shader.
enum class SpriteKind : std::uint8_t {
    Solid = 0,       // the plain rectangle
    RoundedBox = 1,  // param: corner radius as a share of the shorter side
    Circle = 2,
    Coin = 3,
    Hand = 4,
    GiftBox = 5,
    Heart = 6,
    Star = 7,
    Arrow = 8,      // points up the item's y axis
    FilledBar = 9,  // param: filled share, left to right
    SoftDot = 10,   // a particle: bright centre fading out
    Shadow = 11,    // a blurred dark disc, laid on the ground under objects
    Text = 12,      // param: outline strength
    // Emoji faces, over soldiers and walkers.
    EmojiHappy = 13,
    EmojiDerp = 14,
    EmojiCool = 15,
    EmojiDisappointed = 16,
    // Weapon silhouettes, on the merge tokens, from the weakest to the strongest.
    Knife = 17,
    Axe = 18,
    Pistol = 19,
    Shotgun = 20,
    Smg = 21,
    Rifle = 22,
    RocketLauncher = 23,
    PlasmaGun = 24,
};

// Case-insensitive; spaces, dashes and underscores ignored ("Rounded Box", "gift_box"). An empty
// name is the plain rectangle. False for names we have no drawing for.
bool parseSpriteKind(std::string_view name, SpriteKind& out);

}  // namespace platform
