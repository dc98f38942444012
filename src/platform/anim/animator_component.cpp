#include "platform/anim/animator_component.h"

#include <string>

#include "platform/core/game_object.h"

namespace tarvex {

TARVEX_COMPONENT(AnimatorComponent);

void AnimatorComponent::awake() { build(); }

void AnimatorComponent::setController(std::shared_ptr<const AnimatorController> c) {
    controller = std::move(c);
    // inside an event the runtime is still running its update: it is swapped once that returns
    if (!inUpdate_) build();
}

void AnimatorComponent::build() {
    built_ = controller;
    runtime_.reset();
    if (!controller) return;
    runtime_ = std::make_unique<Animator>(controller);
    runtime_->setEventSink([this](std::string_view method, const AnimArg& arg) { deliver(method, arg); });
}

void AnimatorComponent::deliver(std::string_view method, const AnimArg& arg) {
    // Destruction in the world is deferred to the end of the frame, so a receiver that destroys this
    // object (or disables it) cannot free the runtime while it reports.
    switch (arg.type) {
        case AnimArg::Type::None: gameObject().sendMessage(method); break;
        case AnimArg::Type::Int: gameObject().sendMessage(method, Value(arg.intValue)); break;
        case AnimArg::Type::Float: gameObject().sendMessage(method, Value(arg.floatValue)); break;
        case AnimArg::Type::String: gameObject().sendMessage(method, Value(std::string(arg.stringValue))); break;
    }
}

void AnimatorComponent::lateUpdate() {
    if (built_ != controller) build();
    if (!runtime_) return;
    float dt = deltaTime() * speed;
    if (!(dt > 0)) return;
    inUpdate_ = true;
    runtime_->update(dt);
    inUpdate_ = false;
    if (built_ != controller) build();
}

}  // namespace tarvex
