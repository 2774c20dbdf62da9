// Sprite names: the names scene files give images.
#include "platform/render/sprite_kind.h"

#include <cctype>
#include <string>

namespace platform {

// Reduces a name to lower case without spaces, dashes or underscores, then looks it up in a table
// of aliases. "Rounded-Box" becomes "roundedbox" and so matches the same entry as "rounded_box". A
// miss leaves out as it was, and the caller chooses the substitute.
bool parseSpriteKind(std::string_view name, SpriteKind& out) {
    std::string n;
    // The cast to unsigned char keeps tolower defined for non-ASCII bytes, which stay in the name.
    for (char c : name)
        if (c != ' ' && c != '-' && c != '_')
            n += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    // Keys are compared with the reduced name, so a new one must be written in lower case without
    // separators or it can't match. Several keys may share a kind.
    static const struct {
        const char* name;
        SpriteKind kind;
    } kNames[] = {
        {"", SpriteKind::Solid},
        {"solid", SpriteKind::Solid},
        {"rect", SpriteKind::Solid},
        {"white", SpriteKind::Solid},
        {"roundedbox", SpriteKind::RoundedBox},
        {"rounded", SpriteKind::RoundedBox},
        {"roundbox", SpriteKind::RoundedBox},
        {"panel", SpriteKind::RoundedBox},
        {"button", SpriteKind::RoundedBox},
        {"cell", SpriteKind::RoundedBox},
        {"slot", SpriteKind::RoundedBox},
        {"tile", SpriteKind::RoundedBox},
        {"buy", SpriteKind::RoundedBox},
        {"circle", SpriteKind::Circle},
        {"disc", SpriteKind::Circle},
        {"dot", SpriteKind::Circle},
        {"coin", SpriteKind::Coin},
        {"hand", SpriteKind::Hand},
        {"pointer", SpriteKind::Hand},
        {"giftbox", SpriteKind::GiftBox},
        {"gift", SpriteKind::GiftBox},
        {"heart", SpriteKind::Heart},
        {"star", SpriteKind::Star},
        {"arrow", SpriteKind::Arrow},
        {"filledbar", SpriteKind::FilledBar},
        {"bar", SpriteKind::FilledBar},
        {"fill", SpriteKind::FilledBar},
        {"softdot", SpriteKind::SoftDot},
        {"particle", SpriteKind::SoftDot},
        {"shadow", SpriteKind::Shadow},
        {"emojihappy", SpriteKind::EmojiHappy},
        {"emojiderp", SpriteKind::EmojiDerp},
        {"emojicool", SpriteKind::EmojiCool},
        {"emojidisappointed", SpriteKind::EmojiDisappointed},
        {"knife", SpriteKind::Knife},
        {"axe", SpriteKind::Axe},
        {"pistol", SpriteKind::Pistol},
        {"shotgun", SpriteKind::Shotgun},
        {"smg", SpriteKind::Smg},
        {"rifle", SpriteKind::Rifle},
        {"rocketlauncher", SpriteKind::RocketLauncher},
        {"rocket", SpriteKind::RocketLauncher},
        {"plasmagun", SpriteKind::PlasmaGun},
        {"plasma", SpriteKind::PlasmaGun},
    };
    // A linear scan where the first match wins, so a key entered twice would use its earlier line.
    for (const auto& e : kNames)
        if (n == e.name) {
            out = e.kind;
            return true;
        }
    return false;
}

}  // namespace platform
