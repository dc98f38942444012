#pragma once
// Input and window events as the window delivers them, free of any SDL type.
#include <cstdint>

namespace tarvex::window {

enum class WindowEventType : std::uint8_t {
    Quit,          ///< the user asked to close the window
    Resized,       ///< new window size in `width`, `height` (pixels)
    FocusGained,
    FocusLost,
    KeyDown,       ///< `scancode` (SDL scancode numbering, layout independent), `repeat`
    KeyUp,
    TextInput,     ///< `text`: up to 31 bytes of UTF-8, NUL-terminated
    MouseDown,     ///< `button`: 0 left, 1 right, 2 middle, 3 and 4 extra; `x`, `y`
    MouseUp,
    MouseMotion,   ///< `x`, `y` position and `dx`, `dy` relative motion (pixels)
    MouseWheel,    ///< `wheelX`, `wheelY` (notches; positive y = away from the user)
    TouchDown,     ///< `fingerId`, `x`, `y` in window pixels, `pressure` 0..1
    TouchUp,
    TouchMotion,   ///< also `dx`, `dy` in window pixels
};

/// One event. Positions are window pixels, origin at the top-left corner, y down.
struct WindowEvent {
    WindowEventType type = WindowEventType::Quit;
    int scancode = 0;           ///< keys: SDL scancode value
    bool repeat = false;        ///< keys: auto-repeat of a held key
    int button = 0;             ///< mouse buttons
    float x = 0, y = 0;         ///< pointer position
    float dx = 0, dy = 0;       ///< relative motion
    float wheelX = 0, wheelY = 0;
    std::int64_t fingerId = 0;  ///< touches
    float pressure = 0;
    int width = 0, height = 0;  ///< resize
    char text[32] = {};         ///< text input
};

}  // namespace tarvex::window
