// The names list: one read per run. A missing or bad resource is one error and an empty list, so
// the game goes on without names instead of stopping.
#include "presentation/NameGenerator.h"

#include <nlohmann/json.hpp>

#include "engine/scene/text_resources.h"
#include "engine/world.h"

namespace Tovik::Common {

namespace {

// The names, or false with the reason.
bool readNames(const std::string& text, NamesList& out, std::string& error) {
    // The null callback and the false flag make the parser return a discarded value instead of
    // throwing, so broken text takes the same error path as text of the wrong shape.
    const nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
    if (doc.is_discarded()) {
        error = "not valid JSON";
        return false;
    }
    // The order of the tests matters: indexing a const JSON object by a key it lacks is undefined,
    // so contains must pass before doc["names"] is read.
    if (!doc.is_object() || !doc.contains("names") || !doc["names"].is_array()) {
        error = "expected an object with an array \"names\"";
        return false;
    }
    const nlohmann::json& names = doc["names"];
    // Names are appended as they pass, so a failure can leave out partly filled: ["Ada", 5] adds
    // "Ada", then reports names[1] and returns false. The caller has to drop that part.
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (!names[i].is_string()) {
            error = "names[" + std::to_string(i) + "]: expected a string";
            return false;
        }
        out.names.push_back(names[i].get<std::string>());
    }
    return true;
}

}  // namespace

// Loads the list on the first call and gives the cached one afterwards. The reference points into
// the static cache, so it must not be kept across ForgetNamesList.
const NamesList& NameGenerator::CurrentNamesList() {
    if (namesList) return *namesList;
    engine::World& world = engine::World::current();
    NamesList list;
    std::string text, error;
    if (!world.service<engine::TextResources>().load(kResource, text, error)) {
        world.log().errorf("Names list: {}", error);
    } else if (!readNames(text, list, error)) {
        world.log().errorf("Names list \"{}\": {}", kResource, error);
        // Removes the names read before the bad entry, so a faulty resource gives no names rather
        // than some.
        list.names.clear();
    }
    // Stored after a failure too: an optional holding an empty list counts as loaded, so the error
    // is logged once and the read is not tried again.
    namesList = std::move(list);
    return *namesList;
}

std::string NameGenerator::GetRandomName() {
    const NamesList& list = CurrentNamesList();
    engine::World& world = engine::World::current();
    if (list.names.empty()) {
        world.log().error("Names list: no names to choose a random name from");
        return {};
    }
    // The range includes both ends, so three names give 0 to 2. The empty list has already
    // returned, which keeps last from being -1.
    const int last = static_cast<int>(list.names.size()) - 1;
    return list.names[static_cast<std::size_t>(world.random().rangeInclusive(0, last))];
}

std::vector<std::string> NameGenerator::GetRandomNames(int nbNames) {
    const NamesList& list = CurrentNamesList();
    // The sign is tested first because a negative count cast to std::size_t would become huge and
    // throw, where it should give no names.
    if (nbNames > 0 && static_cast<std::size_t>(nbNames) > list.names.size())
        throw std::out_of_range("Asking for more random names than there actually are!");
    engine::Random& random = engine::World::current().random();
    // Draws come out of a working copy, so the cached list stays whole for later calls.
    std::vector<std::string> left = list.names;
    std::vector<std::string> out;
    for (int i = 0; i < nbNames; ++i) {
        const int at = random.rangeInclusive(0, static_cast<int>(left.size()) - 1);
        out.push_back(std::move(left[static_cast<std::size_t>(at)]));
        // Erasing the drawn entry keeps it from being drawn again and shrinks the next range: with
        // four names the draws use 0 to 3, then 0 to 2. A text listed twice can still come out
        // twice.
        left.erase(left.begin() + at);
    }
    return out;
}

}  // namespace Tovik::Common
