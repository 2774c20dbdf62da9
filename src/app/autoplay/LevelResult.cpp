/*
 * Turns a Skill into the lower-case word the reports print.
 */
#include "app/autoplay/LevelResult.h"

namespace autoplay {

const char* skillName(Skill skill) {
    return skill == Skill::Good ? "good" : "casual";
}

}  // namespace autoplay
