#pragma once
// Small value types shared by animation controllers and animators.
#include <cstdint>
#include <string>
#include <string_view>

namespace tarvex {

/// The optional argument of an animation event or behaviour call: nothing, an int, a float or a string.
struct AnimArg {
    enum class Type : std::uint8_t { None, Int, Float, String };
    Type type = Type::None;
    int intValue = 0;
    float floatValue = 0.0f;
    std::string stringValue;

    static AnimArg none() { return {}; }
    static AnimArg ofInt(int v) { AnimArg a; a.type = Type::Int; a.intValue = v; a.floatValue = static_cast<float>(v); return a; }
    static AnimArg ofFloat(float v) { AnimArg a; a.type = Type::Float; a.floatValue = v; a.intValue = static_cast<int>(v); return a; }
    static AnimArg ofString(std::string v) { AnimArg a; a.type = Type::String; a.stringValue = std::move(v); return a; }

    bool isNone() const { return type == Type::None; }
    /// The int argument (a float argument truncated; 0 for none or a string).
    int asInt() const { return intValue; }
    /// The float argument (an int argument converted; 0 for none or a string).
    float asFloat() const { return floatValue; }
    /// The string argument (empty unless the argument is a string).
    std::string_view asString() const { return stringValue; }
};

/// Kinds of controller parameter. A trigger is a bool that a transition resets when it uses it.
enum class AnimParamType : std::uint8_t { Bool, Float, Int, Trigger };

/// A parameter's value; only the member that matches the parameter's type is meaningful.
struct AnimParamValue {
    float f = 0.0f;  ///< Float parameters
    int i = 0;       ///< Int parameters
    bool b = false;  ///< Bool and trigger parameters
};

}  // namespace tarvex
