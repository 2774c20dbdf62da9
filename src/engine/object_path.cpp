// Object paths: writing them from the tree and walking them back down.
#include "engine/object_path.h"

#include <charconv>
#include <vector>

#include "engine/world.h"

namespace engine {

namespace {

// How many objects before `object` in its place (its parent's children, or the roots) share its
// name.
int indexAmongNamesakes(const GameObject& object) {
    // Stays 0 for a first namesake, and segment then writes the name bare. With siblings Cell,
    // Door, Cell, the last Cell gets 1.
    int index = 0;
    // Returns false to stop the walk at the object itself, so only namesakes ahead of it are
    // counted.
    auto before = [&](const GameObject* s) {
        if (s == &object) return false;
        if (s->name() == object.name()) ++index;
        return true;
    };
    if (const Transform* parent = object.transform().parent()) {
        for (const Transform* t : parent->children())
            if (!before(&t->gameObject())) break;
    } else if (!object.isTemplate()) {
        // A template's root is not looked up among the world's roots, so it keeps index 0.
        object.world().visitRoots(before);
    }
    return index;
}

std::string segment(const GameObject& object) {
    const int index = indexAmongNamesakes(object);
    if (index == 0) return object.name();
    return object.name() + "[" + std::to_string(index) + "]";
}

// "Name[k]" → (Name, k); a name whose brackets hold no whole number is taken as it stands.
void splitSegment(std::string_view s, std::string_view& name, int& index) {
    // Set first, so that every early return below leaves the whole segment as the name, with index
    // 0.
    name = s;
    index = 0;
    if (s.empty() || s.back() != ']') return;
    const auto open = s.rfind('[');
    if (open == std::string_view::npos) return;
    // For "Cell[3]", size 7 and open 4 give one character from position 5: "3".
    std::string_view digits = s.substr(open + 1, s.size() - open - 2);
    if (digits.empty()) return;
    int k = 0;
    auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), k);
    // from_chars stops at the first non-digit and accepts a minus sign, so "[3x]" is caught by the
    // end check and "[-1]" by the sign check.
    if (ec != std::errc() || end != digits.data() + digits.size() || k < 0) return;
    name = s.substr(0, open);
    index = k;
}

}  // namespace

std::string objectPath(const GameObject& object) {
    std::vector<const GameObject*> chain;
    // Collected from the object up to its root, hence the reversed walk below.
    for (const Transform* t = &object.transform(); t; t = t->parent())
        chain.push_back(&t->gameObject());
    std::string out = object.isTemplate() ? "template:" : "";
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        if (it != chain.rbegin()) out += '/';
        out += segment(**it);
    }
    return out;
}

// Takes one segment per turn, each looked up among the children of the object found before it.
// `error` is written only on failure.
GameObject* findObjectByPath(const World& world, std::string_view path, std::string& error) {
    if (path.empty()) {
        error = "empty object path";
        return nullptr;
    }
    const Transform* parent = nullptr;  // none: the step looks among the roots
    std::size_t start = 0;
    while (true) {
        const std::size_t slash = path.find('/', start);
        const std::string_view seg =
            path.substr(start, slash == std::string_view::npos ? path.npos : slash - start);
        std::string_view name;
        int index = 0;
        splitSegment(seg, name, index);
        GameObject* found = nullptr;
        int seen = 0;
        auto isIt = [&](GameObject* c) {
            // The name is tested first, so `seen` counts namesakes alone: for "Cell[1]" the first
            // Cell raises it to 1 and the second matches.
            if (c->name() != name || seen++ != index) return false;
            found = c;
            return true;
        };
        if (!parent) {
            // visitRoots goes on while its callback returns true, the reverse of isIt.
            world.visitRoots([&](GameObject* r) { return !isIt(r); });
        } else {
            for (Transform* t : parent->children())
                if (isIt(&t->gameObject())) break;
        }
        if (!found) {
            const std::string where(
                path.substr(0, slash == std::string_view::npos ? path.size() : slash));
            // No match was found, so `seen` holds the full number of namesakes here.
            error = seen == 0 ? "no object \"" + std::string(name) + "\" at " + where
                              : "no object " + where + ": only " + std::to_string(seen) +
                                    " named \"" + std::string(name) + "\"";
            return nullptr;
        }
        if (slash == std::string_view::npos) return found;
        parent = &found->transform();
        start = slash + 1;
    }
}

}  // namespace engine
