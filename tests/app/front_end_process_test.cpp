// The real executable's front end: windowed under Xvfb and offscreen, driven through standard
// input, writing screenshots of the starting scene; headless runs refuse screenshots.
#include <cstdio>
#include <cstdlib>
#include <string>

#include <gtest/gtest.h>
#include <stb/stb_image.h>

#include "test_support/temp_dir.h"

namespace {

// Runs `prefix holdfast args` with `input` on standard input; answers what it printed.
std::string run(const std::string& prefix, const std::string& args, const std::string& input,
                int& status) {
    const std::string cmd = "printf '%b' '" + input + "' | SDL_AUDIODRIVER=dummy timeout 120 " +
                            prefix + " '" + HOLDFAST_EXE + "' " + args + " 2>/dev/null";
    std::string out;
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return out;
    char buf[4096];
    while (std::size_t n = std::fread(buf, 1, sizeof buf, p)) out.append(buf, n);
    status = pclose(p);
    return out;
}

bool pngSize(const std::filesystem::path& p, int& w, int& h) {
    int n = 0;
    return stbi_info(p.c_str(), &w, &h, &n) != 0;
}

TEST(FrontEndProcess, ScreenshotsThroughTheDriverWindowedAndOffscreen) {
    const bool haveXvfb = std::system("command -v xvfb-run >/dev/null 2>&1") == 0;
    struct Case {
        const char* name;
        std::string prefix;
        std::string args;
        int factor;
    } cases[] = {
        {"windowed under Xvfb", "xvfb-run -a -s '-screen 0 720x1280x24'", "--size 270x480", 1},
        // LeakSanitizer's own tracer crashes on the EGL driver's threads as an offscreen process
        // exits, so that child runs without the leak check (the in-process offscreen tests keep
        // it).
        {"offscreen", "env SDL_VIDEODRIVER=offscreen ASAN_OPTIONS=\"$ASAN_OPTIONS:detect_leaks=0\"",
         "--offscreen --size 90x160", 5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.prefix.starts_with("xvfb") && !haveXvfb) {
            ADD_FAILURE() << "xvfb-run is not installed (tools/setup.sh installs it)";
            continue;
        }
        TempDir data;
        const std::string input =
            "{\"cmd\":\"frames\",\"n\":2}\\n{\"cmd\":\"screenshot\",\"file\":\"shots/"
            "start.png\",\"factor\":" +
            std::to_string(c.factor) + "}\\n{\"cmd\":\"quit\"}\\n";
        int status = -1;
        const std::string out =
            run(c.prefix, c.args + " --driver --data-dir '" + data.path().string() + "'", input,
                status);
        EXPECT_EQ(status, 0) << out;
        EXPECT_NE(out.find("\"path\":\"" + (data.path() / "shots/start.png").string() + "\""),
                  std::string::npos)
            << out;
        int w = 0, h = 0;
        ASSERT_TRUE(pngSize(data.path() / "shots/start.png", w, h)) << out;
        const int baseW = c.factor == 1 ? 270 : 90, baseH = c.factor == 1 ? 480 : 160;
        EXPECT_EQ(w, baseW * c.factor);
        EXPECT_EQ(h, baseH * c.factor);
    }
}

TEST(FrontEndProcess, HeadlessRunsAnswerScreenshotsWithAnError) {
    TempDir data;
    int status = -1;
    const std::string out = run("", "--headless --driver --data-dir '" + data.path().string() + "'",
                                "{\"cmd\":\"screenshot\",\"file\":\"x.png\"}\\n", status);
    EXPECT_EQ(status, 0);
    EXPECT_NE(out.find("\"ok\":false"), std::string::npos) << out;
    EXPECT_NE(out.find("headless"), std::string::npos) << out;
    EXPECT_FALSE(std::filesystem::exists(data.path() / "x.png"));
}

}  // namespace
