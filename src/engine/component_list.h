// A frame system's own list of the components it serves, kept as they wake or enable, so a frame
// walks only those instead of scanning every object in the world for them.
#pragma once

#include <algorithm>
#include <utility>
#include <vector>

#include "engine/game_object.h"
#include "engine/handle.h"

namespace engine {

// Puts `c` on `list`, a list of handles kept in the order a scan of the world finds them
// (objects in creation order, then components in order) until `reorder` says it needs sorting.
// A component made after the last one, the usual case, just goes on the end; one already last is
// not added twice; anything else marks the list for sorting.
template <class T>
void joinInScanOrder(std::vector<Handle<T>>& list, T& c, bool& reorder) {
    if (!reorder) {
        const T* last = list.empty() ? nullptr : list.back().get();
        if (list.empty() || last) {
            const auto key = [](const T& x) {
                return std::pair(x.transform().creationOrder(), x.creationOrder());
            };
            if (last && key(*last) == key(c)) return;
            if (!last || key(*last) < key(c)) {
                list.emplace_back(&c);
                return;
            }
        }
    }
    list.emplace_back(&c);
    reorder = true;
}

template <class T>
class ComponentList {
  public:
    // Tracking one twice is harmless: the list keeps it once.
    void track(T& component) { joinInScanOrder(items_, component, reorder_); }

    // The live ones (enabled, awake, on an object active in the hierarchy), in the order a scan
    // of the world would find them: objects in creation order, then components in order.
    std::vector<T*> live() {
        tidy();
        std::vector<T*> out;
        out.reserve(items_.size());
        for (const Handle<T>& h : items_)
            if (T* c = h.get(); c && c->isActiveAndEnabled() && c->gameObject().activeInHierarchy())
                out.push_back(c);
        return out;
    }

    // Calls f on each live one in the same order as live(), without copying the list, so a frame
    // walk allocates nothing. Ones that join during the walk wait for the next one; a walk inside
    // a walk leaves the list's order alone until the outer one ends.
    template <class F>
    void forEachLive(F&& f) {
        if (walking_ == 0) tidy();
        ++walking_;
        struct Leave {
            int& depth;
            ~Leave() { --depth; }
        } leave{walking_};
        const std::size_t n = items_.size();
        for (std::size_t i = 0; i < n; ++i)
            if (T* c = items_[i].get();
                c && c->isActiveAndEnabled() && c->gameObject().activeInHierarchy())
                f(*c);
    }

  private:
    void tidy() {
        std::erase_if(items_, [](const Handle<T>& h) { return !h; });
        if (!reorder_) return;
        reorder_ = false;
        // An object's transform is its first component, so its creation order is the object's.
        std::stable_sort(items_.begin(), items_.end(), [](const Handle<T>& a, const Handle<T>& b) {
            return std::pair(a->transform().creationOrder(), a->creationOrder()) <
                   std::pair(b->transform().creationOrder(), b->creationOrder());
        });
        items_.erase(std::unique(items_.begin(), items_.end()), items_.end());
    }

    std::vector<Handle<T>> items_;
    bool reorder_ = false;  // something joined since the last walk
    int walking_ = 0;       // forEachLive calls under way
};

}  // namespace engine
