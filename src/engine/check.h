// HOLDFAST_ASSERT: a programmer's error made loud. On wherever NDEBUG is not set (Debug and
// RelWithDebInfo, the builds the tests run in); compiled out of Release, condition and all.
//
//     HOLDFAST_ASSERT(!inFrame_, "a frame started inside a frame");
//
// A failure throws engine::AssertionFailed naming the file, line and condition. Thrown inside a
// component's call, the world logs it as an exception and the frame goes on, so the test kit's
// error check fails the test while a player's game keeps running.
#pragma once

#include <stdexcept>
#include <string>

namespace engine {

class AssertionFailed : public std::logic_error {
  public:
    using std::logic_error::logic_error;
};

[[noreturn]] void assertionFailed(const char* file, int line, const char* condition,
                                  const std::string& message);

}  // namespace engine

#ifdef NDEBUG
#define HOLDFAST_ASSERT(condition, message) static_cast<void>(0)
#else
#define HOLDFAST_ASSERT(condition, message)                                                   \
    do {                                                                                      \
        if (!(condition)) ::engine::assertionFailed(__FILE__, __LINE__, #condition, message); \
    } while (false)
#endif
