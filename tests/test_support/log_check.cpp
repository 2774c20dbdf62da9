// The unexpected-error record behind ExpectErrors, checked at the end of every test.
#include "test_support/log_check.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

// Test-only state: one test runs at a time in a test process.
std::vector<std::string>& allowed() {
    static std::vector<std::string> patterns;
    return patterns;
}
std::vector<std::string>& unexpected() {
    static std::vector<std::string> lines;
    return lines;
}

class UnexpectedErrorCheck : public testing::EmptyTestEventListener {
    void OnTestStart(const testing::TestInfo&) override { unexpected().clear(); }
    void OnTestEnd(const testing::TestInfo&) override {
        for (const std::string& line : unexpected())
            ADD_FAILURE() << "logged an error the test did not expect (ExpectErrors says when one "
                             "is expected): "
                          << line;
        unexpected().clear();
    }
};

// Installed before main() runs the tests; gtest owns it from here.
const bool installed = [] {
    testing::UnitTest::GetInstance()->listeners().Append(new UnexpectedErrorCheck);
    return true;
}();

}  // namespace

ExpectErrors::ExpectErrors(std::string containing) {
    allowed().push_back(std::move(containing));
}

ExpectErrors::~ExpectErrors() {
    allowed().pop_back();
}

namespace testkit {

void watchLogLine(const engine::LogLine& line) {
    if (line.level != engine::LogLevel::Error) return;
    const auto& patterns = allowed();
    const bool expected = std::any_of(patterns.begin(), patterns.end(), [&](const std::string& p) {
        return line.text.find(p) != std::string::npos;
    });
    if (!expected) unexpected().push_back(line.text);
}

}  // namespace testkit
