// Scene objects: activation and component attachment, through the world that owns them.
#include "engine/game_object.h"

#include "engine/world.h"

namespace engine {

// The transform is attached before anything else can be, which makes it the first component. Its
// raw pointer is taken before the move gives up ownership.
GameObject::GameObject(World& world, std::string name) : world_(world), name_(std::move(name)) {
    auto t = std::make_unique<Transform>();
    transform_ = t.get();
    world_.attachComponent(*this, std::move(t));
}

GameObject::~GameObject() = default;

void GameObject::setActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    // Before the object has joined the world, only the flag changes.
    if (registered_) world_.refreshActive(*this);
}

void GameObject::setLayer(int l) {
    if (layer_ == l) return;
    layer_ = l;
    world_.layerChanged();
}

void GameObject::attach(std::unique_ptr<Component> c) {
    world_.attachComponent(*this, std::move(c));
}

Component& GameObject::addComponent(const TypeInfo& type) {
    if (!type.create || type.kind != TypeKind::Component)
        throw std::logic_error("not a component type that can be created: " + type.name);
    std::unique_ptr<Reflected> made = type.create();
    auto* c = dynamic_cast<Component*>(made.get());
    // On a failed cast `made` still owns the object and destroys it. Ownership is released only
    // after the cast succeeds, then handed to attach, so there is one owner throughout.
    if (!c) throw std::logic_error("not a component type: " + type.name);
    made.release();
    attach(std::unique_ptr<Component>(c));
    return *c;
}

}  // namespace engine
