// Emojis by name.
#include "presentation/EmojiManager.h"

namespace Tovik::Common {

// Maps an emoji name to one of four reflected particle system handles and plays that system.
HOLDFAST_REGISTER_COMPONENT_AS(EmojiManager, "EmojiManager");

void EmojiManager::Reflect(engine::TypeBuilder<EmojiManager>& t) {
    t.field("happy", &EmojiManager::happy)
        .field("derp", &EmojiManager::derp)
        .field("cool", &EmojiManager::cool)
        .field("disappointed", &EmojiManager::disappointed);
    t.op("PlayEmoji", &EmojiManager::PlayEmoji);
}

void EmojiManager::PlayEmoji(const std::string& emoji) {
    // The comparison is case-sensitive, so "Derp" or an empty name falls through to happy.
    const engine::Handle<engine::ParticleSystem>& chosen = emoji == "derp"           ? derp
                                                           : emoji == "cool"         ? cool
                                                           : emoji == "disappointed" ? disappointed
                                                                                     : happy;
    // An empty handle plays nothing and does not fall back: "cool" with no cool system stays
    // without effect.
    if (engine::ParticleSystem* p = chosen.get()) p->play();
}

}  // namespace Tovik::Common
