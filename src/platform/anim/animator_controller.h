#pragma once
// An animation controller: parameters, layers of states, events and transitions, loaded from a JSON
// file under assets/anim/ (format in assets/anim/README.md). A controller is immutable once loaded
// and is shared by every Animator that plays it; all names are resolved to indices at load.
#include "platform/anim/anim_types.h"

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace tarvex {

/// A parameter as authored: name, type and the value an Animator starts with.
struct AnimParameterDef {
    std::string name;
    AnimParamType type = AnimParamType::Bool;
    AnimParamValue defaultValue;
};

/// A method call by name with an optional argument (events and behaviour hooks).
struct AnimCall {
    std::string method;
    AnimArg arg;
};

/// An event of a state: the call fires when the state's time reaches `time`.
struct AnimEventDef {
    double time = 0.0;  ///< seconds of state time (at speed 1) from the state's start, in [0, duration]
    AnimCall call;
};

/// An enter or exit hook of a state: either a call reported to the event sink, or a parameter
/// the animator sets itself.
struct AnimActionDef {
    enum class Kind : std::uint8_t { Call, Set };
    Kind kind = Kind::Call;
    AnimCall call;            ///< Kind::Call
    int parameter = -1;       ///< Kind::Set: parameter index
    AnimParamValue value;     ///< Kind::Set: value written (the member of the parameter's type)
};

enum class AnimConditionOp : std::uint8_t { True, False, Set, Greater, Less, Equals, NotEqual };

/// One condition of a transition on one parameter.
struct AnimConditionDef {
    int parameter = -1;
    AnimConditionOp op = AnimConditionOp::True;
    float floatValue = 0.0f;  ///< threshold of Greater/Less on a float parameter
    int intValue = 0;         ///< operand of Equals/NotEqual/Greater/Less on an int parameter
};

/// A transition to state `to`, taken when every condition holds and, with an exit time, when the
/// state has played to that normalised time.
struct AnimTransitionDef {
    int to = -1;
    std::vector<AnimConditionDef> conditions;
    bool hasExitTime = false;
    double exitTime = 0.0;       ///< normalised state time (1 = one duration), >= 0
    double blend = 0.0;          ///< cross-fade length in seconds of game time, >= 0
    bool consumeTriggers = true; ///< reset the trigger parameters of `conditions` when taken
    bool allowSelf = false;      ///< any-state transitions only: may restart the current state
};

/// A state: a clip played for `duration` seconds at `speed` (times a float parameter when set).
struct AnimStateDef {
    std::string name;
    std::string clip;            ///< pose or clip name for the renderer; defaults to `name`
    double duration = 1.0;       ///< seconds at speed 1, > 0
    float speed = 1.0f;          ///< playback speed, >= 0
    int speedParameter = -1;     ///< float parameter multiplying `speed`, or -1
    bool loop = false;
    std::vector<AnimEventDef> events;  ///< sorted by time; ties keep their authored order
    std::vector<AnimActionDef> onEnter;
    std::vector<AnimActionDef> onExit;
    std::vector<AnimTransitionDef> transitions;
};

/// A layer: an independent state machine over the shared parameters.
struct AnimLayerDef {
    std::string name;
    int defaultState = 0;
    std::vector<AnimStateDef> states;
    std::vector<AnimTransitionDef> anyState;  ///< checked before the current state's transitions
};

class AnimatorController;

/// Outcome of loading: the controller, or one message "file: field: problem".
struct AnimControllerLoad {
    std::shared_ptr<const AnimatorController> controller;
    std::string error;
    explicit operator bool() const { return controller != nullptr; }
};

class AnimatorController {
public:
    /// Loads a controller file; a bad or unreadable file is refused with a message naming the file
    /// and the field (also written to the development log).
    static AnimControllerLoad loadFile(const std::filesystem::path& path);
    /// The controller at `path` (relative to assets/, ".json" optional), loaded once and shared;
    /// null (logged) when it cannot be loaded. Lets a component hold a controller as a data field.
    static std::shared_ptr<const AnimatorController> loadAsset(const std::string& path);
    /// Parses controller JSON; `sourceName` names the source in error messages.
    static AnimControllerLoad parse(std::string_view json, std::string_view sourceName);

    const std::string& name() const { return name_; }
    const std::vector<AnimParameterDef>& parameters() const { return parameters_; }
    const std::vector<AnimLayerDef>& layers() const { return layers_; }

    /// Index of the parameter called `name`, or -1. Cache it; it searches.
    int parameterIndex(std::string_view name) const;
    /// Index of the layer called `name`, or -1.
    int layerIndex(std::string_view name) const;
    /// Index of the state called `name` in `layer`, or -1 (also for a bad layer).
    int stateIndex(std::string_view name, int layer = 0) const;

private:
    friend class AnimControllerParser;
    std::string name_;
    std::vector<AnimParameterDef> parameters_;
    std::vector<AnimLayerDef> layers_;
};

}  // namespace tarvex
