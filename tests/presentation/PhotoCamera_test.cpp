// The screenshot taker: numbered names and their log lines on each touch end, taken after the
// frame is drawn; refusals (no renderer, names leaving the data folder) logged, the game going on.
#include <gtest/gtest.h>

#include "engine/probe.h"
#include "engine/screenshot_service.h"
#include "input/MobileControls.h"
#include "presentation/PhotoCamera.h"

using engine::ScreenshotService;
using Tovik::Common::MobileControls;
using Tovik::Common::PhotoCamera;

namespace {

struct Shot {
    std::string file;
    int factor;
};

// The tests read what the capturer recorded in shots and what the world logged. With render()
// called, touch ends only queue requests, and shots stays empty until carryOutRequests runs.
struct PhotoWorld {
    engine::World w{quietWorld()};
    PhotoCamera* camera = nullptr;
    std::vector<Shot> shots;
    // A null format leaves the component's own default in place, which gives names such as 1.png.
    // The format is set before the first frame, so no touch end can see the old one.
    explicit PhotoWorld(const char* format = nullptr) {
        auto& o = w.createObject("Input");
        o.addComponent<MobileControls>();
        camera = &o.addComponent<PhotoCamera>();
        if (format) camera->fileFormat = format;
        w.frame(1.f / 60);
    }
    // As a front end that renders: the requests come to this capturer once a frame is drawn.
    void render() {
        // The capturer keeps a pointer to this PhotoWorld, so the object must stay where it is for
        // as long as requests may be carried out.
        w.service<ScreenshotService>().setCapturer(
            [this](const std::filesystem::path& f, int factor, std::filesystem::path& written,
                   std::string&) {
                shots.push_back({f.string(), factor});
                // Handing back the path and returning true makes the service count the shot as
                // taken; no image is written.
                written = f;
                return true;
            });
    }
    void touchEnds(int n) {
        // The event belongs to the class, not to one MobileControls, so it is raised without
        // finding the component. An empty ray will do, since the tests depend only on how many
        // touches end.
        for (int i = 0; i < n; ++i) MobileControls::EndedTouch.raise(engine::Ray{});
    }
    std::vector<std::string> lines(engine::LogLevel level) {
        std::vector<std::string> out;
        for (const auto& l : w.log().lines())
            if (l.level == level) out.push_back(l.text);
        return out;
    }
};

}  // namespace

TEST(PhotoCamera, EachTouchEndTakesTheNextNumberedShotAtFiveTimesTheScreen) {
    struct Case {
        const char* format;
        std::vector<std::string> names;
    };
    // The default and a set format run through the same checks. Each case builds a new world, so
    // its numbers begin at 1 again.
    for (const Case& c : {Case{nullptr, {"1.png", "2.png"}}, Case{"jpg", {"1.jpg", "2.jpg"}}}) {
        SCOPED_TRACE(c.names[0]);
        PhotoWorld p(c.format);
        p.render();
        p.touchEnds(2);
        EXPECT_TRUE(p.shots.empty());  // taken once the frame has been drawn
        p.w.service<ScreenshotService>().carryOutRequests();
        // A wrong count has to stop the test here, because the loop below indexes both shots.
        ASSERT_EQ(p.shots.size(), 2u);
        for (std::size_t i = 0; i < 2; ++i) {
            EXPECT_EQ(p.shots[i].file, c.names[i]);
            EXPECT_EQ(p.shots[i].factor, 5);
        }
        // Comparing the whole list also catches a line too many or the two in the wrong order.
        EXPECT_EQ(p.lines(engine::LogLevel::Info),
                  (std::vector<std::string>{"Captured " + c.names[0], "Captured " + c.names[1]}));
        EXPECT_TRUE(p.lines(engine::LogLevel::Error).empty());
    }
}

TEST(PhotoCamera, WithNoRendererItSaysSoAndGoesOnCounting) {
    // render() is left out, so the service has no capturer. Each request is then refused during
    // the touch itself, and the warnings are there without carryOutRequests being called.
    PhotoWorld p;
    p.touchEnds(2);
    EXPECT_EQ(p.lines(engine::LogLevel::Info),
              (std::vector<std::string>{"Captured 1.png", "Captured 2.png"}));
    const auto warnings = p.lines(engine::LogLevel::Warning);
    ASSERT_EQ(warnings.size(), 2u);
    EXPECT_EQ(warnings[0],
              "Screenshot 1.png not taken: this run has no renderer (screenshots need windowed or "
              "offscreen rendering)");
    // A refused request must not stay queued, or it would take up room among the kMaxPending
    // places.
    EXPECT_EQ(p.w.service<ScreenshotService>().pending(), 0u);
}

TEST(PhotoCamera, ANameThatWouldLeaveTheDataFolderIsRefusedAndLogged) {
    ExpectErrors expected("not taken");
    // The format follows the number and a dot, giving 1.png/../../../escape. The first .. only
    // cancels 1.png, and the other two climb out of the data folder.
    PhotoWorld p("png/../../../escape");
    p.render();
    p.touchEnds(1);
    p.w.service<ScreenshotService>().carryOutRequests();
    EXPECT_TRUE(p.shots.empty());
    EXPECT_TRUE(p.w.log().contains(engine::LogLevel::Error,
                                   "expected a file name relative to the data folder, inside it"));
}

TEST(ScreenshotService, RefusesNamesOutsideTheDataFolderAndFactorsOutOfRange) {
    ExpectErrors expected("not taken");
    std::filesystem::path rel;
    std::string error;
    // Steps upward are allowed as long as the path stays inside: ./a/../3.png enters a and comes
    // back, while a/../../x.png below ends one level above the folder.
    for (const char* ok : {"1.png", "shots/2.png", "./a/../3.png"}) {
        EXPECT_TRUE(ScreenshotService::insideDataFolder(ok, rel, error)) << ok;
        EXPECT_FALSE(rel.is_absolute());
    }
    // The last two stay inside the folder but name no file, so they are refused as well.
    for (const char* bad : {"", "/tmp/x.png", "../x.png", "a/../../x.png", "shots/", "."})
        EXPECT_FALSE(ScreenshotService::insideDataFolder(bad, rel, error)) << bad;

    engine::World w(quietWorld());
    auto& shots = w.service<ScreenshotService>();
    int taken = 0;
    shots.setCapturer(
        [&](const std::filesystem::path&, int, std::filesystem::path&, std::string& err) {
            err = "disk full";
            // This counts the call and fails it in one step: taken is at least 1 after the
            // increment, so the comparison is false and err becomes the logged reason.
            return ++taken < 0;
        });
    std::filesystem::path written;
    // Both factors are refused before the capturer is reached, which is why taken is still 0
    // afterwards.
    for (int factor : {0, 9}) EXPECT_FALSE(shots.capture("f.png", factor, written, error));
    EXPECT_EQ(taken, 0);
    // A capture that fails when carried out is logged, and the next frame goes on.
    EXPECT_TRUE(shots.request("f.png", 5));
    shots.carryOutRequests();
    EXPECT_TRUE(w.log().contains(engine::LogLevel::Error, "Screenshot f.png not taken: disk full"));
    // The failed f.png request has left the queue by now; if it still held a place, the last of
    // these would be refused. They fill the queue exactly, so h.png finds no room.
    for (int i = 0; i < ScreenshotService::kMaxPending; ++i) EXPECT_TRUE(shots.request("g.png", 1));
    EXPECT_FALSE(shots.request("h.png", 1));
}
