#pragma once
// Base of every behaviour attached to a game object, with the life-cycle calls the engine makes.
//
// Order: awake (once, when the object is first active) → onEnable → start (before the first frame
// update and before the first physics step after creation) → fixedUpdate per physics step, update
// per frame, lateUpdate per frame → onDisable → onDestroy. A disabled component or an inactive object
// gets no per-frame calls.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/contact.h"
#include "platform/core/object.h"
#include "platform/core/routine.h"
#include "platform/core/value.h"

namespace tarvex {

class GameObject;
class Transform;
class World;
class Time;
class Input;
class ClassInfoBase;

class Component : public Object {
public:
    Component() = default;
    ~Component() override = default;

    GameObject& gameObject() const { return *gameObject_; }
    Transform& transform() const;
    World& world() const;
    const Time& time() const;
    Input& input() const;
    /// Registered class name ("WeaponFPS"); empty for unregistered classes.
    const std::string& typeName() const;
    const ClassInfoBase* classInfo() const { return info_; }

    bool enabled() const { return enabled_; }
    void setEnabled(bool e);
    /// Enabled and its object active in the hierarchy.
    bool isActiveAndEnabled() const;
    bool started() const { return started_; }
    /// Receives per-frame calls: started, enabled on an active object, not being destroyed.
    bool runnable() const { return runnable_; }

    // Life cycle (the engine calls these; they are public so the registry can see overrides).
    virtual void awake() {}
    virtual void onEnable() {}
    virtual void start() {}
    virtual void update() {}
    virtual void fixedUpdate() {}
    virtual void lateUpdate() {}
    virtual void onDisable() {}
    virtual void onDestroy() {}
    virtual void onApplicationQuit() {}
    virtual void onCollisionEnter(const Collision&) {}
    virtual void onCollisionStay(const Collision&) {}
    virtual void onCollisionExit(const Collision&) {}
    virtual void onTriggerEnter(Component& /*otherCollider*/) {}
    virtual void onTriggerStay(Component& /*otherCollider*/) {}
    virtual void onTriggerExit(Component& /*otherCollider*/) {}
    virtual void onJointBreak(float /*breakForce*/) {}

    // Routines.
    /// Starts a routine owned by this component; it runs at once up to its first wait. Refused
    /// (logged, returns an empty id) when the object is inactive.
    RoutineId startRoutine(Routine routine);
    /// Starts a registered method returning a Routine by name.
    RoutineId startRoutine(std::string_view method, const Value& arg = {});
    void stopRoutine(RoutineId id);
    /// Stops the routines started by name with `method`.
    void stopRoutine(std::string_view method);
    void stopAllRoutines();

    // Calls scheduled by name (the method must be registered).
    /// Calls `method` after `delay` seconds of game time (≤ 0: next frame). Fires on an inactive object too.
    void invoke(std::string_view method, float delay);
    /// Calls `method` after `delay`, then every `rate` seconds.
    void invokeRepeating(std::string_view method, float delay, float rate);
    bool isInvoking(std::string_view method) const;
    bool isInvoking() const;
    void cancelInvoke(std::string_view method);
    void cancelInvoke();

    // Named messages to the components of this object (and down its hierarchy).
    void sendMessage(std::string_view method, const Value& arg = {}) const;
    void broadcastMessage(std::string_view method, const Value& arg = {}) const;
    /// Calls a registered method of this component by name; false when it has none.
    bool call(std::string_view method, const Value& arg = {});

    // Shortcuts to the object.
    template <class T>
    T* getComponent() const;
    template <class T>
    T* getComponentInParent() const;
    template <class T>
    T* getComponentInChildren(bool includeInactive = false) const;
    const std::string& tag() const;
    bool compareTag(std::string_view t) const;

    // Time shortcuts: game time now, and the exact time elapsed since an earlier now().
    double now() const;
    double since(double t) const;
    float deltaTime() const;

private:
    friend class GameObject;
    friend class World;
    friend class ClassInfoBase;
    GameObject* gameObject_ = nullptr;
    const ClassInfoBase* info_ = nullptr;
    std::uint8_t hooks_ = 0;  ///< which per-frame hooks the class overrides (World::Hook bits)
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool enabledCalled_ = false;  ///< onEnable ran and onDisable has not yet
    bool destroyed_ = false;      ///< destruction requested
    bool startPending_ = false;
    bool runnable_ = false;  ///< started_ && enabledCalled_ && !destroyed_, kept for the frame loop
    void refreshRunnable() { runnable_ = started_ && enabledCalled_ && !destroyed_; }
};

}  // namespace tarvex
