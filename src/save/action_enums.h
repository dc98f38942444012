#pragma once
// Enumerations saved with interactable objects. Each is nested, in the stream, in the class that
// owns it: TriggerActionBase+Receiver, GuiControl+ActionIcon, GameObj+InvMode. Values count from 0
// in the order below; the name lists serve messages and the JSON dump.
#include <array>
#include <cstdint>
#include <span>
#include <string_view>

namespace tarvex {

/// What starts a trigger-action; the value names double as message names.
enum class Receiver : std::int32_t {
    None, All, OnEnable, Trigger, TriggerA, TriggerB, AnimTrigger, Script, EnterTrigger, ExitTrigger,
    Look, Use, PickUp, Talk, Okay, Cancel, Up, Down, Left, Right, Trigger2, Trigger3, Trigger4, Trigger5,
};

/// Icon of a verb button.
enum class ActionIcon : std::int32_t { None, Look, Use, PickUp, Talk, Okay, Cancel, Up, Down, Left, Right, Custom };

/// How an interactable object checks the inventory.
enum class InvMode : std::int32_t { None, HaveOne, AtLeastOne, HaveAll, DontHaveAll };

inline constexpr std::array<std::string_view, 24> kReceiverNames = {
    "None", "All", "OnEnable", "Trigger", "TriggerA", "TriggerB", "AnimTrigger", "Script",
    "EnterTrigger", "ExitTrigger", "Look", "Use", "PickUp", "Talk", "Okay", "Cancel",
    "Up", "Down", "Left", "Right", "Trigger2", "Trigger3", "Trigger4", "Trigger5"};
inline constexpr std::array<std::string_view, 12> kActionIconNames = {
    "None", "Look", "Use", "PickUp", "Talk", "Okay", "Cancel", "Up", "Down", "Left", "Right", "Custom"};
inline constexpr std::array<std::string_view, 5> kInvModeNames = {"None", "HaveOne", "AtLeastOne", "HaveAll",
                                                                  "DontHaveAll"};
static_assert(static_cast<std::size_t>(Receiver::Trigger5) + 1 == kReceiverNames.size());
static_assert(static_cast<std::size_t>(ActionIcon::Custom) + 1 == kActionIconNames.size());
static_assert(static_cast<std::size_t>(InvMode::DontHaveAll) + 1 == kInvModeNames.size());

constexpr std::string_view nrbfClassName(Receiver) { return "Tarvex.TriggerActionBase+Receiver"; }
constexpr std::string_view nrbfClassName(ActionIcon) { return "Tarvex.GuiControl+ActionIcon"; }
constexpr std::string_view nrbfClassName(InvMode) { return "Tarvex.GameObj+InvMode"; }
constexpr std::span<const std::string_view> nrbfEnumNames(Receiver) { return kReceiverNames; }
constexpr std::span<const std::string_view> nrbfEnumNames(ActionIcon) { return kActionIconNames; }
constexpr std::span<const std::string_view> nrbfEnumNames(InvMode) { return kInvModeNames; }

}  // namespace tarvex
