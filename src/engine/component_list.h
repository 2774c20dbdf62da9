// A frame system's own list of the components it serves, kept as they wake or enable, so a frame
// walks only those instead of scanning every object in the world for them.
#pragma once

#include <algorithm>
#include <utility>
#include <vector>

#include "engine/game_object.h"
#include "engine/handle.h"

namespace engine {

template <class T>
class ComponentList {
  public:
    // Tracking one twice is harmless: the list keeps it once.
    void track(T& component) {
        items_.emplace_back(&component);
        reorder_ = true;
    }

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
};

}  // namespace engine
