// The failure half of HOLDFAST_ASSERT, out of line so that each use stays one test and a call.
#include "engine/check.h"

#include <fmt/format.h>

namespace engine {

void assertionFailed(const char* file, int line, const char* condition,
                     const std::string& message) {
    throw AssertionFailed(
        fmt::format("{}:{}: assertion failed: {} ({})", file, line, condition, message));
}

}  // namespace engine
