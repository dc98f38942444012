/*
 * Resolves an object's scene, adds components by class name and passes named messages to
 * components. Activation and the life-cycle part of adding a component are handed to the world,
 * while attach only records ownership and order. All three message calls end in deliver, which
 * looks the method up in each component's class info.
 */
#include "platform/core/game_object.h"

#include "platform/core/class_registry.h"
#include "platform/core/log.h"
#include "platform/core/world.h"

namespace tarvex {

void GameObject::setActive(bool active) { world_->setObjectActive(*this, active); }

// Climbs to the root and reads its scene_, so a child's own scene_ has no effect on the answer.
int GameObject::scene() const {
    const Transform* t = transform_;
    while (t->parent()) t = t->parent();
    return t->gameObject().scene_;
}

Component* GameObject::addComponent(std::string_view typeName) {
    const ClassInfoBase* info = ClassRegistry::find(typeName);
    if (!info || !info->factory) {
        Log::error("no component class named '" + std::string(typeName) + "'");
        return nullptr;
    }
    return world_->attachComponent(*this, info->factory(), *info);
}

void GameObject::attach(std::unique_ptr<Component> c) {
    c->gameObject_ = this;
    // The raw pointer must be taken before the move below empties c.
    componentList_.push_back(c.get());
    owned_.push_back(std::move(c));
}

namespace {
void deliver(const GameObject& g, std::string_view method, const Value& arg) {
    // copy: a handler may add components
    std::vector<Component*> comps = g.components();
    for (Component* c : comps) {
        // A handler may destroy the object; the remaining components then get nothing.
        if (c->gameObject().destroyed()) return;
        const ClassInfoBase* info = c->classInfo();
        if (!info) continue;
        if (const MethodInfo* m = info->findMethod(method)) {
            if (m->call) m->call(c, arg);
            else if (m->routine) c->startRoutine(m->routine(c, arg));
        }
    }
}
}  // namespace

void GameObject::sendMessage(std::string_view method, const Value& arg) const {
    if (!activeInHierarchy_ || destroyed_) return;
    deliver(*this, method, arg);
}

void GameObject::broadcastMessage(std::string_view method, const Value& arg) const {
    if (!activeInHierarchy_ || destroyed_) return;
    deliver(*this, method, arg);
    // Copied because a handler may change the child list during the walk.
    std::vector<Transform*> kids = transform_->children();
    for (Transform* ch : kids) ch->gameObject().broadcastMessage(method, arg);
}

void GameObject::sendMessageUpwards(std::string_view method, const Value& arg) const {
    for (const Transform* t = transform_; t; t = t->parent()) t->gameObject().sendMessage(method, arg);
}

}  // namespace tarvex
