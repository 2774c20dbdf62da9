// Object paths: writing them from the tree and walking them back down.
#include "engine/object_path.h"

#include <charconv>
#include <vector>

#include "engine/world.h"

namespace engine {

namespace {

// The objects that share `object`'s place: its parent's children, or the roots.
std::vector<const GameObject*> siblingsOf(const GameObject& object) {
    std::vector<const GameObject*> out;
    if (Transform* parent = object.transform().parent()) {
        for (Transform* t : parent->children()) out.push_back(&t->gameObject());
    } else if (!object.isTemplate()) {
        for (GameObject* r : object.world().roots()) out.push_back(r);
    } else {
        // A root template is its own only sibling, so its segment never gets an index.
        out.push_back(&object);
    }
    return out;
}

// The index counts the same-named siblings that come before the object: the first "Coin" stays
// "Coin", the third becomes "Coin[2]".
std::string segment(const GameObject& object) {
    int index = 0;
    for (const GameObject* s : siblingsOf(object)) {
        if (s == &object) break;
        if (s->name() == object.name()) ++index;
    }
    if (index == 0) return object.name();
    return object.name() + "[" + std::to_string(index) + "]";
}

// "Name[k]" → (Name, k); a name whose brackets hold no whole number is taken as it stands.
void splitSegment(std::string_view s, std::string_view& name, int& index) {
    // These defaults stand on every early return, so the whole segment is then the name, with
    // index 0.
    name = s;
    index = 0;
    if (s.empty() || s.back() != ']') return;
    const auto open = s.rfind('[');
    if (open == std::string_view::npos) return;
    // For "Coin[2]", open is 4 and the size 7, so this takes 1 character from position 5: "2".
    std::string_view digits = s.substr(open + 1, s.size() - open - 2);
    if (digits.empty()) return;
    int k = 0;
    auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), k);
    // Overflow, trailing characters as in "[2x]" and negative numbers all leave the brackets as
    // part of the name.
    if (ec != std::errc() || end != digits.data() + digits.size() || k < 0) return;
    name = s.substr(0, open);
    index = k;
}

}  // namespace

// Collects the chain from the object up to its root, then writes it in reverse, so the root comes
// first and '/' goes before each later segment.
std::string objectPath(const GameObject& object) {
    std::vector<const GameObject*> chain;
    for (const Transform* t = &object.transform(); t; t = t->parent())
        chain.push_back(&t->gameObject());
    std::string out = object.isTemplate() ? "template:" : "";
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        if (it != chain.rbegin()) out += '/';
        out += segment(**it);
    }
    return out;
}

// Goes down one segment at a time, matching name and index among the candidates, which start as
// the roots and then become the children of the last match. On failure it returns nullptr and sets
// `error`; on success `error` is left as it was.
GameObject* findObjectByPath(const World& world, std::string_view path, std::string& error) {
    if (path.empty()) {
        error = "empty object path";
        return nullptr;
    }
    std::vector<GameObject*> candidates = world.roots();
    GameObject* found = nullptr;
    std::size_t start = 0;
    while (true) {
        const std::size_t slash = path.find('/', start);
        const std::string_view seg =
            path.substr(start, slash == std::string_view::npos ? path.npos : slash - start);
        std::string_view name;
        int index = 0;
        splitSegment(seg, name, index);
        found = nullptr;
        // Rises only on a name match: for "Coin[1]" the first Coin compares 0 with 1 and the
        // second 1 with 1. When nothing is found, it holds the number of objects with that name.
        int seen = 0;
        for (GameObject* c : candidates)
            if (c->name() == name && seen++ == index) {
                found = c;
                break;
            }
        if (!found) {
            // The path up to and including the segment that failed.
            const std::string where(
                path.substr(0, slash == std::string_view::npos ? path.size() : slash));
            error = seen == 0 ? "no object \"" + std::string(name) + "\" at " + where
                              : "no object " + where + ": only " + std::to_string(seen) +
                                    " named \"" + std::string(name) + "\"";
            return nullptr;
        }
        if (slash == std::string_view::npos) return found;
        candidates.clear();
        for (Transform* t : found->transform().children()) candidates.push_back(&t->gameObject());
        // After a trailing '/', start equals the path's size, which substr allows; the next
        // segment is then empty.
        start = slash + 1;
    }
}

}  // namespace engine
