#pragma once
// A scene object: name, tag, layer, activation, a transform and its components.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/core/transform.h"
#include "platform/core/value.h"

namespace tarvex {

class World;

class GameObject final : public Object {
public:
    std::string name;
    std::string tag = "Untagged";
    int layer = 0;  ///< 0..31

    World& world() const { return *world_; }
    Transform& transform() const { return *transform_; }
    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    /// Activates or deactivates; children follow in the hierarchy. Deactivation stops the routines
    /// of every component that becomes inactive.
    void setActive(bool active);
    bool compareTag(std::string_view t) const { return tag == t; }
    /// The scene this object belongs to: a scene number, or kPersistentScene for objects kept
    /// across scene loads.
    int scene() const;
    static constexpr int kPersistentScene = -1;
    bool destroyed() const { return destroyed_; }

    /// Adds a component of type T (awake and onEnable run at once when the object is active).
    template <class T>
    T* addComponent();
    /// Adds a registered component by its class name; null (logged) when unknown.
    Component* addComponent(std::string_view typeName);

    const std::vector<Component*>& components() const { return componentList_; }
    template <class T>
    T* getComponent() const {
        for (Component* c : componentList_)
            if (auto* t = dynamic_cast<T*>(c); t && !c->destroyed_) return t;
        return nullptr;
    }
    template <class T>
    void getComponents(std::vector<T*>& out) const {
        for (Component* c : componentList_)
            if (auto* t = dynamic_cast<T*>(c); t && !c->destroyed_) out.push_back(t);
    }
    template <class T>
    std::vector<T*> getComponents() const {
        std::vector<T*> out;
        getComponents(out);
        return out;
    }
    /// On this object or the nearest parent that has one (active objects only unless asked).
    template <class T>
    T* getComponentInParent(bool includeInactive = false) const;
    /// On this object or the first descendant (depth first) that has one.
    template <class T>
    T* getComponentInChildren(bool includeInactive = false) const;
    template <class T>
    void getComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const;
    template <class T>
    std::vector<T*> getComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        getComponentsInChildren(out, includeInactive);
        return out;
    }

    /// Calls `method` on every component of this object that has it; ignored when none has.
    /// Nothing is delivered to an inactive object.
    void sendMessage(std::string_view method, const Value& arg = {}) const;
    /// As sendMessage, on this object and every active descendant.
    void broadcastMessage(std::string_view method, const Value& arg = {}) const;
    /// As sendMessage, on this object and each of its parents.
    void sendMessageUpwards(std::string_view method, const Value& arg = {}) const;

private:
    friend class World;
    friend class Component;
    friend class SceneBuilder;
    GameObject() = default;
    void attach(std::unique_ptr<Component> c);
    World* world_ = nullptr;
    Transform* transform_ = nullptr;
    std::vector<std::unique_ptr<Component>> owned_;
    std::vector<Component*> componentList_;  ///< components in order, the transform first
    int scene_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;
    bool destroyed_ = false;
    bool staging_ = false;  ///< being built from data: no life-cycle calls yet, invisible to searches
};

template <class T>
T* GameObject::getComponentInParent(bool includeInactive) const {
    for (const Transform* t = transform_; t; t = t->parent()) {
        const GameObject& g = t->gameObject();
        if (!includeInactive && !g.activeInHierarchy_) continue;
        if (T* c = g.getComponent<T>()) return c;
    }
    return nullptr;
}

template <class T>
T* GameObject::getComponentInChildren(bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy_) return nullptr;
    if (T* c = getComponent<T>()) return c;
    for (Transform* ch : transform_->children())
        if (T* c = ch->gameObject().getComponentInChildren<T>(includeInactive)) return c;
    return nullptr;
}

template <class T>
void GameObject::getComponentsInChildren(std::vector<T*>& out, bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy_) return;
    getComponents(out);
    for (Transform* ch : transform_->children()) ch->gameObject().getComponentsInChildren(out, includeInactive);
}

template <class T>
T* Component::getComponent() const { return gameObject_->getComponent<T>(); }
template <class T>
T* Component::getComponentInParent() const { return gameObject_->getComponentInParent<T>(); }
template <class T>
T* Component::getComponentInChildren(bool includeInactive) const {
    return gameObject_->getComponentInChildren<T>(includeInactive);
}

}  // namespace tarvex
