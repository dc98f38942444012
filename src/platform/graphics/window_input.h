#pragma once
// The window's events in the engine's input model: keys by key code, mouse buttons as key codes
// 323.., motion, wheel, pointer (origin bottom left), touches, screen size.
#include <vector>

#include "platform/core/input.h"
#include "platform/window/window_event.h"

namespace tarvex {

/// The key code of an SDL scancode, None for keys the game has no code for.
KeyCode keyCodeOfScancode(int scancode);

/// Applies a frame's window events to the input.
void applyWindowEvents(Input& input, const std::vector<window::WindowEvent>& events, int windowHeight);

}  // namespace tarvex
