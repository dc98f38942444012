/*
 * Gives component code short ways to reach its game object and world. Most calls are forwarded:
 * the object supplies the transform, tag and messages, the world supplies time, input, routines
 * and delayed calls. Methods named by text are looked up through info_, which ClassInfoBase::bind
 * sets. The forwarding calls go through gameObject_, so it must be set before they are used.
 */
#include "platform/core/component.h"

#include "platform/core/class_registry.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/world.h"

namespace tarvex {

Transform& Component::transform() const { return gameObject_->transform(); }
World& Component::world() const { return gameObject_->world(); }
const Time& Component::time() const { return gameObject_->world().time(); }
Input& Component::input() const { return gameObject_->world().input(); }

const std::string& Component::typeName() const {
    // The result is a reference, so the case without class info needs a string that outlives the
    // call.
    static const std::string none;
    return info_ ? info_->name : none;
}

void Component::setEnabled(bool e) { world().setComponentEnabled(*this, e); }

bool Component::isActiveAndEnabled() const { return enabled_ && gameObject_->activeInHierarchy() && !destroyed_; }

RoutineId Component::startRoutine(Routine routine) { return world().startRoutine(*this, std::move(routine)); }

RoutineId Component::startRoutine(std::string_view method, const Value& arg) {
    const MethodInfo* m = info_ ? info_->findMethod(method) : nullptr;
    // A plain method has an empty routine member, so it is rejected here just as an unknown name
    // is.
    if (!m || !m->routine) {
        Log::error(typeName() + " has no routine named '" + std::string(method) + "'");
        return {};
    }
    return world().startRoutine(*this, m->routine(this, arg), std::string(method));
}

void Component::stopRoutine(RoutineId id) { world().stopRoutine(*this, id); }
void Component::stopRoutine(std::string_view method) { world().stopRoutines(*this, method); }
void Component::stopAllRoutines() { world().stopAllRoutines(*this); }

void Component::invoke(std::string_view method, float delay) { world().invoke(*this, method, delay); }
void Component::invokeRepeating(std::string_view method, float delay, float rate) {
    world().invoke(*this, method, delay, rate);
}
bool Component::isInvoking(std::string_view method) const { return world().isInvoking(*this, method); }
bool Component::isInvoking() const { return world().isInvoking(*this, {}); }
void Component::cancelInvoke(std::string_view method) { world().cancelInvoke(*this, method); }
void Component::cancelInvoke() { world().cancelInvoke(*this, {}); }

void Component::sendMessage(std::string_view method, const Value& arg) const { gameObject_->sendMessage(method, arg); }
void Component::broadcastMessage(std::string_view method, const Value& arg) const {
    gameObject_->broadcastMessage(method, arg);
}

// Returns whether the method was found, not what it returned; unlike starting a routine by name, a
// miss is not logged.
bool Component::call(std::string_view method, const Value& arg) {
    const MethodInfo* m = info_ ? info_->findMethod(method) : nullptr;
    if (!m) return false;
    // ClassInfo::method fills exactly one of call and routine, so an empty call means there is a
    // routine to start.
    if (m->call) m->call(this, arg);
    else startRoutine(m->routine(this, arg));
    return true;
}

const std::string& Component::tag() const { return gameObject_->tag; }
bool Component::compareTag(std::string_view t) const { return gameObject_->tag == t; }
double Component::now() const { return time().time(); }
double Component::since(double t) const { return time().since(t); }
float Component::deltaTime() const { return time().deltaTime(); }

}  // namespace tarvex
