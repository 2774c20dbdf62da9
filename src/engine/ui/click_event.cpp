// Click events: code listeners, then bindings.
#include "engine/ui/click_event.h"

#include <exception>

#include "engine/log.h"

namespace engine {

void ClickEvent::add(const Handled& owner, std::function<void()> f) {
    listeners_.push_back({owner.lifeToken(), &owner, std::move(f)});
}

void ClickEvent::removeOwner(const Handled& owner) {
    std::erase_if(listeners_, [&](const Listener& l) { return l.owner == &owner; });
}

void ClickEvent::invoke(Log& log) {
    std::erase_if(listeners_, [](const Listener& l) { return l.life.expired(); });
    // A snapshot: a listener may add or remove listeners; that counts from the next click.
    const std::vector<Listener> calls = listeners_;
    for (const Listener& l : calls) {
        if (l.life.expired()) continue;
        try {
            l.call();
        } catch (const std::exception& e) {
            log.errorf("exception in a click listener: {}", e.what());
        }
    }
    bindings.invoke(log);
}

}  // namespace engine
