/*
 * Translates between key numbers and key names, both ways, from the single list kNamed. Going from
 * name to number walks the list; going from number to name indexes a table that is filled from the
 * list on first use. An empty slot in that table means that no key has the number, which is also
 * how isValidKeyCode decides, so an entry added to the list reaches all three functions.
 */
#include "platform/core/key_code.h"

#include <array>
#include <string>

namespace tarvex {
namespace {

// The name views a string literal, which lives as long as the program, so views handed out from
// here stay valid.
struct NamedKey {
    KeyCode code;
    std::string_view name;
};

// A new enumerator needs an entry here too, or its name is not found and its number counts as
// invalid. Each code must lie from 0 to kMaxKeyCode - 1, because nameTable indexes with it
// unchecked. The order of entries does not matter while codes and names are unique; with a
// repeated code the last name would win in the table, and with a repeated name the first code
// would win in the search.
constexpr NamedKey kNamed[] = {
    {KeyCode::None, "None"}, {KeyCode::Backspace, "Backspace"}, {KeyCode::Tab, "Tab"}, {KeyCode::Clear, "Clear"},
    {KeyCode::Return, "Return"}, {KeyCode::Pause, "Pause"}, {KeyCode::Escape, "Escape"}, {KeyCode::Space, "Space"},
    {KeyCode::Exclaim, "Exclaim"}, {KeyCode::DoubleQuote, "DoubleQuote"}, {KeyCode::Hash, "Hash"},
    {KeyCode::Dollar, "Dollar"}, {KeyCode::Percent, "Percent"}, {KeyCode::Ampersand, "Ampersand"},
    {KeyCode::Quote, "Quote"}, {KeyCode::LeftParen, "LeftParen"}, {KeyCode::RightParen, "RightParen"},
    {KeyCode::Asterisk, "Asterisk"}, {KeyCode::Plus, "Plus"}, {KeyCode::Comma, "Comma"}, {KeyCode::Minus, "Minus"},
    {KeyCode::Period, "Period"}, {KeyCode::Slash, "Slash"},
    {KeyCode::Alpha0, "Alpha0"}, {KeyCode::Alpha1, "Alpha1"}, {KeyCode::Alpha2, "Alpha2"}, {KeyCode::Alpha3, "Alpha3"},
    {KeyCode::Alpha4, "Alpha4"}, {KeyCode::Alpha5, "Alpha5"}, {KeyCode::Alpha6, "Alpha6"}, {KeyCode::Alpha7, "Alpha7"},
    {KeyCode::Alpha8, "Alpha8"}, {KeyCode::Alpha9, "Alpha9"},
    {KeyCode::Colon, "Colon"}, {KeyCode::Semicolon, "Semicolon"}, {KeyCode::Less, "Less"}, {KeyCode::Equals, "Equals"},
    {KeyCode::Greater, "Greater"}, {KeyCode::Question, "Question"}, {KeyCode::At, "At"},
    {KeyCode::LeftBracket, "LeftBracket"}, {KeyCode::Backslash, "Backslash"}, {KeyCode::RightBracket, "RightBracket"},
    {KeyCode::Caret, "Caret"}, {KeyCode::Underscore, "Underscore"}, {KeyCode::BackQuote, "BackQuote"},
    {KeyCode::A, "A"}, {KeyCode::B, "B"}, {KeyCode::C, "C"}, {KeyCode::D, "D"}, {KeyCode::E, "E"}, {KeyCode::F, "F"},
    {KeyCode::G, "G"}, {KeyCode::H, "H"}, {KeyCode::I, "I"}, {KeyCode::J, "J"}, {KeyCode::K, "K"}, {KeyCode::L, "L"},
    {KeyCode::M, "M"}, {KeyCode::N, "N"}, {KeyCode::O, "O"}, {KeyCode::P, "P"}, {KeyCode::Q, "Q"}, {KeyCode::R, "R"},
    {KeyCode::S, "S"}, {KeyCode::T, "T"}, {KeyCode::U, "U"}, {KeyCode::V, "V"}, {KeyCode::W, "W"}, {KeyCode::X, "X"},
    {KeyCode::Y, "Y"}, {KeyCode::Z, "Z"}, {KeyCode::Delete, "Delete"},
    {KeyCode::Keypad0, "Keypad0"}, {KeyCode::Keypad1, "Keypad1"}, {KeyCode::Keypad2, "Keypad2"},
    {KeyCode::Keypad3, "Keypad3"}, {KeyCode::Keypad4, "Keypad4"}, {KeyCode::Keypad5, "Keypad5"},
    {KeyCode::Keypad6, "Keypad6"}, {KeyCode::Keypad7, "Keypad7"}, {KeyCode::Keypad8, "Keypad8"},
    {KeyCode::Keypad9, "Keypad9"}, {KeyCode::KeypadPeriod, "KeypadPeriod"}, {KeyCode::KeypadDivide, "KeypadDivide"},
    {KeyCode::KeypadMultiply, "KeypadMultiply"}, {KeyCode::KeypadMinus, "KeypadMinus"},
    {KeyCode::KeypadPlus, "KeypadPlus"}, {KeyCode::KeypadEnter, "KeypadEnter"},
    {KeyCode::KeypadEquals, "KeypadEquals"},
    {KeyCode::UpArrow, "UpArrow"}, {KeyCode::DownArrow, "DownArrow"}, {KeyCode::RightArrow, "RightArrow"},
    {KeyCode::LeftArrow, "LeftArrow"}, {KeyCode::Insert, "Insert"}, {KeyCode::Home, "Home"}, {KeyCode::End, "End"},
    {KeyCode::PageUp, "PageUp"}, {KeyCode::PageDown, "PageDown"},
    {KeyCode::F1, "F1"}, {KeyCode::F2, "F2"}, {KeyCode::F3, "F3"}, {KeyCode::F4, "F4"}, {KeyCode::F5, "F5"},
    {KeyCode::F6, "F6"}, {KeyCode::F7, "F7"}, {KeyCode::F8, "F8"}, {KeyCode::F9, "F9"}, {KeyCode::F10, "F10"},
    {KeyCode::F11, "F11"}, {KeyCode::F12, "F12"}, {KeyCode::F13, "F13"}, {KeyCode::F14, "F14"}, {KeyCode::F15, "F15"},
    {KeyCode::Numlock, "Numlock"}, {KeyCode::CapsLock, "CapsLock"}, {KeyCode::ScrollLock, "ScrollLock"},
    {KeyCode::RightShift, "RightShift"}, {KeyCode::LeftShift, "LeftShift"}, {KeyCode::RightControl, "RightControl"},
    {KeyCode::LeftControl, "LeftControl"}, {KeyCode::RightAlt, "RightAlt"}, {KeyCode::LeftAlt, "LeftAlt"},
    {KeyCode::RightCommand, "RightCommand"}, {KeyCode::LeftCommand, "LeftCommand"},
    {KeyCode::LeftWindows, "LeftWindows"}, {KeyCode::RightWindows, "RightWindows"}, {KeyCode::AltGr, "AltGr"},
    {KeyCode::Help, "Help"}, {KeyCode::Print, "Print"}, {KeyCode::SysReq, "SysReq"}, {KeyCode::Break, "Break"},
    {KeyCode::Menu, "Menu"},
    {KeyCode::Mouse0, "Mouse0"}, {KeyCode::Mouse1, "Mouse1"}, {KeyCode::Mouse2, "Mouse2"}, {KeyCode::Mouse3, "Mouse3"},
    {KeyCode::Mouse4, "Mouse4"}, {KeyCode::Mouse5, "Mouse5"}, {KeyCode::Mouse6, "Mouse6"},
};

// The static is initialised once, on the first call, and the language makes that initialisation
// thread-safe; later calls return the same table.
const std::array<std::string_view, kMaxKeyCode>& nameTable() {
    static const auto table = [] {
        // The braces start every slot as an empty view, so numbers without a key, such as 1 to 7,
        // stay empty.
        std::array<std::string_view, kMaxKeyCode> t{};
        for (const auto& k : kNamed) t[static_cast<size_t>(k.code)] = k.name;
        return t;
    }();
    return table;
}

}  // namespace

// The enumeration can carry any int, since the int overload casts without a check, so the range is
// tested before indexing. Both 330 (in range but unnamed) and 600 (out of range) give an empty
// view.
std::string_view keyCodeName(KeyCode k) {
    int c = static_cast<int>(k);
    if (c < 0 || c >= kMaxKeyCode) return {};
    return nameTable()[static_cast<size_t>(c)];
}

// The match is exact, including case: "Space" is found, "space" is not. "None" is a real entry and
// yields KeyCode::None, so a failed search has to be told by the empty optional and not by the
// code.
std::optional<KeyCode> keyCodeFromName(std::string_view name) {
    for (const auto& k : kNamed)
        if (k.name == name) return k.code;
    return std::nullopt;
}

// The range tests come first and guard the index. 0 passes because "None" is listed; 65 fails
// because letters are numbered from 97.
bool isValidKeyCode(int code) { return code >= 0 && code < kMaxKeyCode && !nameTable()[static_cast<size_t>(code)].empty(); }

}  // namespace tarvex
