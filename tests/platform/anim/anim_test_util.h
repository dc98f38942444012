#pragma once
// Helpers for the animation tests: build controllers from inline JSON and record what a sink hears.
#include "platform/anim/animator.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace tarvex::animtest {

inline std::shared_ptr<const AnimatorController> controllerOf(const std::string& json) {
    auto load = AnimatorController::parse(json, "inline.json");
    EXPECT_TRUE(load) << load.error;
    return load.controller;
}

/// One heard call: "method" or "method(arg)", with the base layer's state time when it was heard.
struct Heard {
    std::string text;
    double at = 0.0;
};

/// Records every call of an animator's sink.
struct Recorder {
    std::vector<Heard> heard;

    void attach(Animator& a) {
        heard.reserve(4096);
        a.setEventSink([this, &a](std::string_view method, const AnimArg& arg) {
            std::string t(method);
            switch (arg.type) {
                case AnimArg::Type::None: break;
                case AnimArg::Type::Int: t += "(" + std::to_string(arg.intValue) + ")"; break;
                case AnimArg::Type::Float: t += "(" + std::to_string(arg.floatValue) + ")"; break;
                case AnimArg::Type::String: t += "(" + arg.stringValue + ")"; break;
            }
            heard.push_back({std::move(t), a.stateTime()});
        });
    }
    std::vector<std::string> texts() const {
        std::vector<std::string> out;
        for (const auto& h : heard) out.push_back(h.text);
        return out;
    }
    int count(const std::string& text) const {
        int n = 0;
        for (const auto& h : heard) n += h.text == text;
        return n;
    }
};

/// Steps `a` by `frames` frames of `dt` seconds.
inline void step(Animator& a, int frames, float dt = 1.0f / 60.0f) {
    for (int i = 0; i < frames; ++i) a.update(dt);
}

}  // namespace tarvex::animtest
