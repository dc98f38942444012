/*
 * Turns window events into the engine's input state. applyWindowEvents walks the events in the
 * order given and passes key events through keyCodeOfScancode, while mouse buttons become key
 * codes by offset. Positions arrive with y counted from the top and are stored counted from the
 * bottom, the origin the widget model uses.
 */
#include "platform/graphics/window_input.h"

#include <SDL2/SDL_scancode.h>

namespace tarvex {

// Contiguous runs are mapped by offset and the rest one by one. The offsets hold only while
// KeyCode lists each run in the same order as SDL, without gaps.
KeyCode keyCodeOfScancode(int sc) {
    // For example, the scancode of C lies 2 past A and gives KeyCode::A + 2.
    if (sc >= SDL_SCANCODE_A && sc <= SDL_SCANCODE_Z) return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (sc - SDL_SCANCODE_A));
    // SDL places 0 after 9, so it is no part of this run and has its own case below.
    if (sc >= SDL_SCANCODE_1 && sc <= SDL_SCANCODE_9) return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha1) + (sc - SDL_SCANCODE_1));
    // F13 and up do not follow F12 in SDL's numbering, so they too are single cases.
    if (sc >= SDL_SCANCODE_F1 && sc <= SDL_SCANCODE_F12) return static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + (sc - SDL_SCANCODE_F1));
    // The keypad's 0 also comes after its 9 in SDL and is handled in the switch.
    if (sc >= SDL_SCANCODE_KP_1 && sc <= SDL_SCANCODE_KP_9)
        return static_cast<KeyCode>(static_cast<int>(KeyCode::Keypad1) + (sc - SDL_SCANCODE_KP_1));
    switch (sc) {
        case SDL_SCANCODE_0: return KeyCode::Alpha0;
        case SDL_SCANCODE_RETURN: return KeyCode::Return;
        case SDL_SCANCODE_ESCAPE: return KeyCode::Escape;
        case SDL_SCANCODE_BACKSPACE: return KeyCode::Backspace;
        case SDL_SCANCODE_TAB: return KeyCode::Tab;
        case SDL_SCANCODE_SPACE: return KeyCode::Space;
        case SDL_SCANCODE_MINUS: return KeyCode::Minus;
        case SDL_SCANCODE_EQUALS: return KeyCode::Equals;
        case SDL_SCANCODE_LEFTBRACKET: return KeyCode::LeftBracket;
        case SDL_SCANCODE_RIGHTBRACKET: return KeyCode::RightBracket;
        case SDL_SCANCODE_BACKSLASH: return KeyCode::Backslash;
        case SDL_SCANCODE_SEMICOLON: return KeyCode::Semicolon;
        case SDL_SCANCODE_APOSTROPHE: return KeyCode::Quote;
        case SDL_SCANCODE_GRAVE: return KeyCode::BackQuote;
        case SDL_SCANCODE_COMMA: return KeyCode::Comma;
        case SDL_SCANCODE_PERIOD: return KeyCode::Period;
        case SDL_SCANCODE_SLASH: return KeyCode::Slash;
        case SDL_SCANCODE_CAPSLOCK: return KeyCode::CapsLock;
        case SDL_SCANCODE_PRINTSCREEN: return KeyCode::Print;
        case SDL_SCANCODE_SCROLLLOCK: return KeyCode::ScrollLock;
        case SDL_SCANCODE_PAUSE: return KeyCode::Pause;
        case SDL_SCANCODE_INSERT: return KeyCode::Insert;
        case SDL_SCANCODE_HOME: return KeyCode::Home;
        case SDL_SCANCODE_PAGEUP: return KeyCode::PageUp;
        case SDL_SCANCODE_DELETE: return KeyCode::Delete;
        case SDL_SCANCODE_END: return KeyCode::End;
        case SDL_SCANCODE_PAGEDOWN: return KeyCode::PageDown;
        case SDL_SCANCODE_RIGHT: return KeyCode::RightArrow;
        case SDL_SCANCODE_LEFT: return KeyCode::LeftArrow;
        case SDL_SCANCODE_DOWN: return KeyCode::DownArrow;
        case SDL_SCANCODE_UP: return KeyCode::UpArrow;
        case SDL_SCANCODE_NUMLOCKCLEAR: return KeyCode::Numlock;
        case SDL_SCANCODE_KP_DIVIDE: return KeyCode::KeypadDivide;
        case SDL_SCANCODE_KP_MULTIPLY: return KeyCode::KeypadMultiply;
        case SDL_SCANCODE_KP_MINUS: return KeyCode::KeypadMinus;
        case SDL_SCANCODE_KP_PLUS: return KeyCode::KeypadPlus;
        case SDL_SCANCODE_KP_ENTER: return KeyCode::KeypadEnter;
        case SDL_SCANCODE_KP_0: return KeyCode::Keypad0;
        case SDL_SCANCODE_KP_PERIOD: return KeyCode::KeypadPeriod;
        case SDL_SCANCODE_KP_EQUALS: return KeyCode::KeypadEquals;
        // Two different SDL keys share one key code here, so the input cannot tell them apart.
        case SDL_SCANCODE_APPLICATION: return KeyCode::Menu;
        case SDL_SCANCODE_MENU: return KeyCode::Menu;
        case SDL_SCANCODE_F13: return KeyCode::F13;
        case SDL_SCANCODE_F14: return KeyCode::F14;
        case SDL_SCANCODE_F15: return KeyCode::F15;
        case SDL_SCANCODE_LCTRL: return KeyCode::LeftControl;
        case SDL_SCANCODE_LSHIFT: return KeyCode::LeftShift;
        case SDL_SCANCODE_LALT: return KeyCode::LeftAlt;
        // SDL's GUI keys are the Windows or Command keys.
        case SDL_SCANCODE_LGUI: return KeyCode::LeftWindows;
        case SDL_SCANCODE_RCTRL: return KeyCode::RightControl;
        case SDL_SCANCODE_RSHIFT: return KeyCode::RightShift;
        case SDL_SCANCODE_RALT: return KeyCode::RightAlt;
        case SDL_SCANCODE_RGUI: return KeyCode::RightWindows;
        // Callers get None for an unmapped key and pass it on to the input as it is.
        default: return KeyCode::None;
    }
}

// Order matters: a press and release in the same batch reach the input in that sequence.
void applyWindowEvents(Input& input, const std::vector<window::WindowEvent>& events, int windowHeight) {
    using T = window::WindowEventType;
    // One height serves to flip every position of the batch.
    float h = static_cast<float>(windowHeight);
    for (const auto& e : events) {
        switch (e.type) {
            case T::KeyDown:
                // Auto-repeat events of a held key are dropped, so that holding it does not count
                // as pressing it again.
                if (!e.repeat) input.pressKey(keyCodeOfScancode(e.scancode));
                break;
            case T::KeyUp: input.releaseKey(keyCodeOfScancode(e.scancode)); break;
            case T::MouseDown:
                // The pointer moves first, so the input already holds the click's position when
                // the button goes down. With a height of 600, y = 100 becomes 500.
                input.setPointer({e.x, h - e.y});
                // Buttons must count from 0 here: button 0 is Mouse0 and button 1 the code after
                // it.
                input.pressKey(static_cast<KeyCode>(static_cast<int>(KeyCode::Mouse0) + e.button));
                break;
            case T::MouseUp:
                input.setPointer({e.x, h - e.y});
                input.releaseKey(static_cast<KeyCode>(static_cast<int>(KeyCode::Mouse0) + e.button));
                break;
            case T::MouseMotion:
                input.setPointer({e.x, h - e.y});
                // The vertical delta changes sign with the axis: moving 5 down gives -5, in line
                // with the flipped pointer.
                input.addMouseDelta({e.dx, -e.dy});
                break;
            // Wheel steps are not positions, so they are passed on unflipped.
            case T::MouseWheel: input.addScroll({e.wheelX, e.wheelY}); break;
            case T::TouchDown:
                // The finger id links the down, motion and up events of one touch; it is narrowed
                // to int for the input.
                input.setTouch({static_cast<int>(e.fingerId), {e.x, h - e.y}, {}, TouchPhase::Began});
                break;
            case T::TouchMotion:
                input.setTouch({static_cast<int>(e.fingerId), {e.x, h - e.y}, {}, TouchPhase::Moved});
                break;
            case T::TouchUp:
                // A lifted finger is still reported with its last position, under the phase Ended,
                // and not simply removed.
                input.setTouch({static_cast<int>(e.fingerId), {e.x, h - e.y}, {}, TouchPhase::Ended});
                break;
            // The UI overlay reads this size for its own flip, so it has to follow the window.
            case T::Resized: input.setScreenSize({static_cast<float>(e.width), static_cast<float>(e.height)}); break;
            // Key releases go to another window once focus is lost; without this, keys held at
            // that moment would stay down.
            case T::FocusLost: input.releaseAll(); break;
            default: break;
        }
    }
}

}  // namespace tarvex
