#pragma once
// The argument of a named message or call: nothing, a bool, a number, a text or an object.
#include <string>
#include <variant>

#include "platform/core/object.h"

namespace tarvex {

class GameObject;

class Value {
public:
    Value() = default;
    Value(bool b) : v_(b) {}
    Value(int i) : v_(i) {}
    Value(float f) : v_(f) {}
    Value(double d) : v_(static_cast<float>(d)) {}
    Value(const char* s) : v_(std::string(s)) {}
    Value(std::string s) : v_(std::move(s)) {}
    Value(GameObject* o);

    bool isNone() const { return v_.index() == 0; }
    bool isString() const { return std::holds_alternative<std::string>(v_); }
    bool isObject() const { return std::holds_alternative<Ref<GameObject>>(v_); }
    bool isNumber() const { return std::holds_alternative<int>(v_) || std::holds_alternative<float>(v_); }

    bool asBool() const;
    int asInt() const;
    float asFloat() const;
    std::string asString() const;
    GameObject* asObject() const;

private:
    std::variant<std::monostate, bool, int, float, std::string, Ref<GameObject>> v_;
};

}  // namespace tarvex
