// The tests' check for unexpected errors: a test fails when a world made with the kit's options
// (testWorld(), quietWorld()) logged an error, or a component's exception, that the test did
// not say it expects. A test that provokes errors on purpose says so before it does:
//
//     ExpectErrors expected;                     // any error while `expected` lives
//     ExpectErrors expected("no such scene");    // only errors whose text contains this
//
// and then usually checks the log for the error it wanted. Declare it before the world, so that
// it outlives everything the world does.
#pragma once

#include <string>

#include "engine/log.h"

class ExpectErrors {
  public:
    explicit ExpectErrors(std::string containing = "");
    ~ExpectErrors();
    ExpectErrors(const ExpectErrors&) = delete;
    ExpectErrors& operator=(const ExpectErrors&) = delete;
};

namespace testkit {
// The listener the kit's world options install: records the errors no ExpectErrors allows.
void watchLogLine(const engine::LogLine& line);
}  // namespace testkit
