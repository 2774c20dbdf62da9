// Random names from the names resource: draws without repeats, the refusal of too many, and a
// missing, empty or bad list that logs and goes on.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "engine/probe.h"
#include "engine/scene/asset_store.h"
#include "engine/scene/text_resources.h"
#include "presentation/NameGenerator.h"

using Tovik::Common::NameGenerator;

namespace {

// A world reading the names fixture `folder`, with the names read afresh as in a new run.
struct NamesWorld {
    engine::World w{quietWorld()};
    explicit NamesWorld(const std::string& folder) {
        w.service<engine::AssetStore>().open(std::string(HOLDFAST_FIXTURES_DIR) + "/names/" +
                                             folder);
        NameGenerator::ForgetNamesList();
        w.frame(1.f / 60);  // the world is the current one from its first frame
    }
    ~NamesWorld() { NameGenerator::ForgetNamesList(); }
    std::size_t errors() {
        return static_cast<std::size_t>(std::count_if(
            w.log().lines().begin(), w.log().lines().end(),
            [](const engine::LogLine& l) { return l.level == engine::LogLevel::Error; }));
    }
};

}  // namespace

TEST(NameGenerator, GetRandomNamesGivesThatManyDifferentEntriesOrRefusesTooMany) {
    NamesWorld n("three");
    const std::set<std::string> all{"Ada", "Brann", "Cole"};
    for (int count : {0, 1, 2, 3, -1}) {
        SCOPED_TRACE(count);
        for (int draw = 0; draw < 20; ++draw) {
            const auto names = NameGenerator::GetRandomNames(count);
            ASSERT_EQ(names.size(), static_cast<std::size_t>(std::max(count, 0)));
            const std::set<std::string> distinct(names.begin(), names.end());
            EXPECT_EQ(distinct.size(), names.size());
            EXPECT_TRUE(std::includes(all.begin(), all.end(), distinct.begin(), distinct.end()));
        }
    }
    try {
        NameGenerator::GetRandomNames(4);
        ADD_FAILURE() << "four of three names given";
    } catch (const std::out_of_range& e) {
        EXPECT_STREQ(e.what(), "Asking for more random names than there actually are!");
    }
    // Single names may repeat, and every name comes up.
    std::set<std::string> seen;
    for (int i = 0; i < 60; ++i) seen.insert(NameGenerator::GetRandomName());
    EXPECT_EQ(seen, all);
    EXPECT_EQ(n.errors(), 0u);
}

TEST(NameGenerator, DuplicateEntriesInTheFileCanBothBeDrawn) {
    NamesWorld n("twins");
    EXPECT_EQ(NameGenerator::GetRandomNames(2), (std::vector<std::string>{"Jo", "Jo"}));
}

TEST(NameGenerator, TheListIsReadOncePerRun) {
    NamesWorld n("three");
    EXPECT_FALSE(NameGenerator::GetRandomName().empty());
    // Another assets folder later in the run: the list read first stays.
    n.w.service<engine::AssetStore>().open(std::string(HOLDFAST_FIXTURES_DIR) + "/names/missing");
    EXPECT_EQ(NameGenerator::GetRandomNames(3).size(), 3u);
    EXPECT_EQ(n.errors(), 0u);
}

TEST(NameGenerator, AMissingEmptyOrBadListIsOneErrorAndEmptyNames) {
    ExpectErrors expected("Names list");
    struct Case {
        const char* folder;
        const char* error;
    };
    for (Case c :
         {Case{"missing", "text resource \"Texts/NamesList\" not found"},
          Case{"empty", "no names to choose"}, Case{"bad", "names[1]: expected a string"}}) {
        SCOPED_TRACE(c.folder);
        NamesWorld n(c.folder);
        EXPECT_EQ(NameGenerator::GetRandomName(), "");
        EXPECT_TRUE(NameGenerator::GetRandomNames(0).empty());
        EXPECT_THROW(NameGenerator::GetRandomNames(1), std::out_of_range);
        EXPECT_TRUE(n.w.log().contains(engine::LogLevel::Error, c.error));
        // The resource is not read again on every call: a missing one is one error.
        const std::size_t errors = n.errors();
        NameGenerator::GetRandomNames(0);
        EXPECT_EQ(n.errors(), errors);
    }
}

TEST(TextResources, AResourcePathNeverLeavesTheResourcesFolder) {
    NamesWorld n("three");
    auto& res = n.w.service<engine::TextResources>();
    std::string text, error;
    ASSERT_TRUE(res.load("Texts/NamesList", text, error)) << error;
    EXPECT_NE(text.find("Brann"), std::string::npos);
    for (const char* bad : {"", "/etc/passwd", "../three/resources/Texts/NamesList",
                            "Texts/../Texts/NamesList", "Texts//NamesList", "Texts/", "C:x"}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(res.load(bad, text, error));
        EXPECT_NE(error.find("expected a relative resource path"), std::string::npos) << error;
    }
}
