// Scene objects: a name, a tag, a layer, an active flag, a transform and ordered components.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/asset.h"
#include "engine/component.h"
#include "engine/handle.h"
#include "engine/transform.h"

namespace engine {

class Rigidbody;
class World;

class GameObject : public Handled {
  public:
    GameObject(World& world, std::string name);
    ~GameObject() override;
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;

    const std::string& name() const { return name_; }
    void setName(std::string n) { name_ = std::move(n); }
    const std::string& tag() const { return tag_; }
    void setTag(std::string t) { tag_ = std::move(t); }
    bool compareTag(std::string_view t) const { return tag_ == t; }
    int layer() const { return layer_; }
    void setLayer(int l);

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    // Activates or deactivates this object; its subtree gets OnEnable / OnDisable as it follows.
    void setActive(bool active);

    Transform& transform() const { return *transform_; }
    World& world() const { return world_; }

    // Adds a component; on an active, woken object it wakes at once (Awake, OnEnable).
    template <class T>
    T& addComponent() {
        auto c = std::make_unique<T>();
        T& ref = *c;
        attach(std::move(c));
        return ref;
    }
    Component& addComponent(const TypeInfo& type);

    // The first component of type T (or derived), in component order; nullptr when none.
    // Components whose destruction is pending are still found, as until the end of the frame.
    template <class T>
    T* getComponent() const {
        for (const auto& c : components_)
            if (auto* t = c->template as<T>()) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> getComponents() const {
        std::vector<T*> out;
        for (const auto& c : components_)
            if (auto* t = c->template as<T>()) out.push_back(t);
        return out;
    }
    // Depth first, this object first, children in order. Inactive objects are skipped unless
    // includeInactive.
    template <class T>
    T* getComponentInChildren(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> getComponentsInChildren(bool includeInactive = false) const;
    // This object first, then each parent up to the root.
    template <class T>
    T* getComponentInParent() const;

    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    // Objects that survive scene loads are roots that loading a scene leaves in place.
    bool survivesLoads() const { return survives_; }
    // A template: kept outside every scene as the source of copies; never woken or updated.
    bool isTemplate() const { return template_; }
    bool destroyPending() const { return destroyPending_; }

  private:
    friend class World;
    friend class Transform;
    friend class PhysicsWorld;

    void attach(std::unique_ptr<Component> c);

    World& world_;
    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;  // set by the world once the object joins it
    bool survives_ = false;
    bool template_ = false;
    bool registered_ = false;  // joined the world's lists
    bool destroyPending_ = false;
    // The physics world's registered bodies of this object: how many, and the first in component
    // order, which its colliders move with.
    int bodyCount_ = 0;
    Rigidbody* body_ = nullptr;
    Transform* transform_ = nullptr;  // components_[0]
    std::vector<std::unique_ptr<Component>> components_;
};

template <class T>
T* GameObject::getComponentInChildren(bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy_ && !template_) return nullptr;
    if (auto* t = getComponent<T>()) return t;
    for (Transform* child : transform_->children())
        if (auto* t = child->gameObject().getComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
}

template <class T>
std::vector<T*> GameObject::getComponentsInChildren(bool includeInactive) const {
    std::vector<T*> out;
    if (!includeInactive && !activeInHierarchy_ && !template_) return out;
    for (T* t : getComponents<T>()) out.push_back(t);
    for (Transform* child : transform_->children())
        for (T* t : child->gameObject().getComponentsInChildren<T>(includeInactive))
            out.push_back(t);
    return out;
}

template <class T>
T* GameObject::getComponentInParent() const {
    for (const Transform* t = transform_; t; t = t->parent())
        if (auto* c = t->gameObject().getComponent<T>()) return c;
    return nullptr;
}

template <class T>
T* Component::getComponent() const {
    return owner_->getComponent<T>();
}

// Reading a reference field from a file needs the component types complete, so it lives here.
template <class T>
void FieldCodec<Handle<T>>::fromJson(Handle<T>& h, const Json& j, LoadContext& ctx,
                                     const std::string& p) {
    if (j.is_null()) {
        h = nullptr;
        return;
    }
    if constexpr (std::is_same_v<T, GameObject>) {
        h = ctx.resolveObject(j, p);
    } else if constexpr (std::is_base_of_v<Asset, T>) {
        h = dynamic_cast<T*>(ctx.resolveAsset(j, TypeRegistry::instance().of<T>(), p));
    } else {
        h = dynamic_cast<T*>(ctx.resolveComponent(j, TypeRegistry::instance().of<T>(), p));
    }
}

}  // namespace engine
