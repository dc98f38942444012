#pragma once
// The animator of a scene object: plays an animation controller (a data file under assets/anim/) on
// game time, and turns the controller's events and method hooks into calls by name on the
// components of its object ("readyBolt", "endReload", "play" with its argument ...).
//
// The runtime steps in lateUpdate, after the frame's update and routines, so parameters set in this
// frame act in this frame. A time scale of 0 gives a frame time of 0, which freezes it.
#include <memory>
#include <string_view>

#include "platform/anim/animator.h"
#include "platform/core/class_registry.h"

namespace tarvex {

class AnimatorComponent : public Component {
public:
    /// The controller played; set from data as a path ("anim/pistol_sa").
    std::shared_ptr<const AnimatorController> controller;
    /// Playback speed multiplier of the whole animator (1 = authored speed).
    float speed = 1.0f;

    /// Plays another controller from its start (null stops animating). Safe to call from an event.
    void setController(std::shared_ptr<const AnimatorController> c);
    /// The runtime, or null without a controller.
    Animator* runtime() const { return runtime_.get(); }
    /// Parameter index by name, -1 when absent (searches: cache it).
    int parameterIndex(std::string_view name) const { return runtime_ ? runtime_->parameterIndex(name) : -1; }
    // Parameter setters and getters; without a controller or for a bad index they do nothing / read 0.
    void setBool(int index, bool v) { if (runtime_) runtime_->setBool(index, v); }
    void setFloat(int index, float v) { if (runtime_) runtime_->setFloat(index, v); }
    void setInteger(int index, int v) { if (runtime_) runtime_->setInteger(index, v); }
    void setTrigger(int index) { if (runtime_) runtime_->setTrigger(index); }
    bool getBool(int index) const { return runtime_ && runtime_->getBool(index); }
    float getFloat(int index) const { return runtime_ ? runtime_->getFloat(index) : 0.0f; }
    /// Jumps to a state of a layer.
    bool play(std::string_view state, int layer = 0) { return runtime_ && runtime_->play(state, layer); }
    bool isInState(std::string_view state, int layer = 0) const { return runtime_ && runtime_->isInState(state, layer); }

    void awake() override;
    void lateUpdate() override;

    static void describe(ClassInfo<AnimatorComponent>& c) {
        c.field("controller", &AnimatorComponent::controller).field("speed", &AnimatorComponent::speed);
    }

private:
    void build();
    void deliver(std::string_view method, const AnimArg& arg);
    std::unique_ptr<Animator> runtime_;
    std::shared_ptr<const AnimatorController> built_;  ///< the controller runtime_ plays
    bool inUpdate_ = false;
};

}  // namespace tarvex
