/*
 * Wraps one SDL window with an OpenGL 3.3 core context, and turns SDL's event queue into the
 * program's own WindowEvent records. create() is the way in: it checks for a usable display,
 * starts SDL video, then makes the window and its context, returning a failure status if a
 * required step does not work. After that the loop calls pollEvents() for input and swap() to show
 * a frame. SDL handles live in Impl and are released by the destructor.
 */
#include "platform/window/window.h"

#include <SDL.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace tarvex::window {

// Owns the SDL handles; a null handle means that step was not reached, which lets the destructor
// clean up a half-built window.
struct Window::Impl {
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    SDL_Cursor* cursor = nullptr;
    bool quit = false;
    bool vsync = false;
    bool cursorVisible = true;
    Uint64 startCounter = 0;
};

Window::Window() : impl_(std::make_unique<Impl>()) {}

// The context goes before the window it was made for, and the video subsystem last, since the
// other calls need it running. Balances the SDL_InitSubSystem() in create().
Window::~Window() {
    if (impl_->cursor) SDL_FreeCursor(impl_->cursor);
    if (impl_->context) SDL_GL_DeleteContext(impl_->context);
    if (impl_->window) SDL_DestroyWindow(impl_->window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

Result<std::unique_ptr<Window>> Window::create(const WindowConfig& config) {
    if (config.width <= 0 || config.height <= 0) {
        return Status::failure("window: size must be positive, got " + std::to_string(config.width) + "x" +
                       std::to_string(config.height));
    }
#ifdef __linux__
    // No X or Wayland display and no driver asked for: say so before SDL probes (and prints) anything.
    if (!SDL_getenv("DISPLAY") && !SDL_getenv("WAYLAND_DISPLAY") && !SDL_getenv("SDL_VIDEODRIVER")) {
        return Status::failure("window: no display available (set DISPLAY, or run under a virtual display such as xvfb-run)");
    }
#endif
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        return Status::failure(std::string("window: no display available (SDL video: ") + SDL_GetError() + ")");
    }
    // Without a display SDL falls back to drawing off screen, which nobody would see: that is
    // "no display" too, unless that driver was asked for by name.
    const char* driver = SDL_GetCurrentVideoDriver();
    const char* wanted = SDL_getenv("SDL_VIDEODRIVER");
    // Compares the driver SDL picked with the one named in the environment: "dummy" is refused
    // when nothing was asked for, but accepted with SDL_VIDEODRIVER=dummy, as a headless test run
    // would set.
    if (driver && (SDL_strcmp(driver, "offscreen") == 0 || SDL_strcmp(driver, "dummy") == 0) &&
        !(wanted && SDL_strcmp(wanted, driver) == 0)) {
        // No Window exists yet to do this in its destructor, so the subsystem is shut down by
        // hand.
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return Status::failure("window: no display available (set DISPLAY, or run under a virtual display such as xvfb-run)");
    }
    // From here on the destructor undoes whatever was made.
    std::unique_ptr<Window> w(new Window());
    // SDL reads these attributes when the window and context are created, so they have to be set
    // before both.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
    // High DPI lets the drawable have more pixels than the window has units, which is why the
    // class reports both sizes.
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    if (config.resizable) flags |= SDL_WINDOW_RESIZABLE;
    if (config.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    flags |= config.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;
    w->impl_->window = SDL_CreateWindow(config.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                        config.width, config.height, flags);
    if (!w->impl_->window) {
        return Status::failure(std::string("window: cannot create the window (") + SDL_GetError() + ")");
    }
    w->impl_->context = SDL_GL_CreateContext(w->impl_->window);
    if (!w->impl_->context) {
        return Status::failure(std::string("window: no OpenGL 3.3 core context (") + SDL_GetError() + ")");
    }
    SDL_GL_MakeCurrent(w->impl_->window, w->impl_->context);
    // epoxy gives the version as ten times the major plus the minor, so 33 is 3.3 and 21 would be
    // reported as "2.1". The query needs the context to be current, hence the call before it.
    if (epoxy_gl_version() < 33) {
        return Status::failure("window: OpenGL 3.3 needed, the driver offers " + std::to_string(epoxy_gl_version() / 10) +
                       "." + std::to_string(epoxy_gl_version() % 10));
    }
    // Needs the current context as well. A refusal is not an error here; vsync() then simply stays
    // false.
    w->setVSync(config.vsync);
    // Taken last, so seconds() counts from the finished window and not from the start of SDL.
    w->impl_->startCounter = SDL_GetPerformanceCounter();
    return w;
}

namespace {

// SDL numbers left, middle, right as 1, 2, 3, while here right is 1 and middle is 2, so those two
// need swapping. Further buttons just shift down by one: SDL's 6 becomes 5.
int mouseButton(Uint8 b) {
    switch (b) {
        case SDL_BUTTON_LEFT: return 0;
        case SDL_BUTTON_RIGHT: return 1;
        case SDL_BUTTON_MIDDLE: return 2;
        case SDL_BUTTON_X1: return 3;
        case SDL_BUTTON_X2: return 4;
        default: return int(b) - 1;
    }
}

}  // namespace

// Replaces the contents of the list with everything queued since the last call. Inside the switch,
// continue goes on to the next SDL event without adding a record, while break leads to the push at
// the end.
void Window::pollEvents(std::vector<WindowEvent>& out) {
    out.clear();
    SDL_Event e;
    // Read once for the whole batch; needed to scale touch positions, which SDL gives as
    // fractions.
    const float w = float(width()), h = float(height());
    while (SDL_PollEvent(&e)) {
        WindowEvent ev;
        switch (e.type) {
            case SDL_QUIT:
                // Remembered beyond this batch, so quitRequested() stays true after the event list
                // has been cleared.
                impl_->quit = true;
                ev.type = WindowEventType::Quit;
                break;
            case SDL_WINDOWEVENT:
                // SDL sends this for every size change, including those made through setSize();
                // its separate RESIZED event covers only outside changes and would repeat the same
                // size.
                if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
                    ev.type = WindowEventType::Resized;
                    ev.width = e.window.data1;
                    ev.height = e.window.data2;
                } else if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) {
                    ev.type = WindowEventType::FocusGained;
                } else if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
                    ev.type = WindowEventType::FocusLost;
                } else {
                    continue;
                }
                break;
            case SDL_KEYDOWN:
            case SDL_KEYUP:
                ev.type = e.type == SDL_KEYDOWN ? WindowEventType::KeyDown : WindowEventType::KeyUp;
                ev.scancode = int(e.key.keysym.scancode);
                // Set for the key-downs that the system generates while a key is held, so readers
                // can tell them from a real press.
                ev.repeat = e.key.repeat != 0;
                break;
            case SDL_TEXTINPUT:
                ev.type = WindowEventType::TextInput;
                // Copies at most one byte less than the buffer holds and cuts longer text. The
                // last byte keeps its initial value, which must be zero to end a text that fills
                // the rest.
                std::strncpy(ev.text, e.text.text, sizeof ev.text - 1);
                break;
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP:
                // SDL can also report a finger as a made-up mouse; passing both on would press
                // everything twice.
                if (e.button.which == SDL_TOUCH_MOUSEID) continue;  // touches arrive as touches
                ev.type = e.type == SDL_MOUSEBUTTONDOWN ? WindowEventType::MouseDown : WindowEventType::MouseUp;
                ev.button = mouseButton(e.button.button);
                ev.x = float(e.button.x);
                ev.y = float(e.button.y);
                break;
            case SDL_MOUSEMOTION:
                if (e.motion.which == SDL_TOUCH_MOUSEID) continue;
                ev.type = WindowEventType::MouseMotion;
                ev.x = float(e.motion.x);
                ev.y = float(e.motion.y);
                ev.dx = float(e.motion.xrel);
                ev.dy = float(e.motion.yrel);
                break;
            case SDL_MOUSEWHEEL: {
                ev.type = WindowEventType::MouseWheel;
                // With reversed ("natural") scrolling SDL flips the sign of the values;
                // multiplying by -1 undoes that, so a reported y of -1 becomes 1.
                const float flip = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
                ev.wheelX = float(e.wheel.x) * flip;
                ev.wheelY = float(e.wheel.y) * flip;
                break;
            }
            case SDL_FINGERDOWN:
            case SDL_FINGERUP:
            case SDL_FINGERMOTION:
                ev.type = e.type == SDL_FINGERDOWN ? WindowEventType::TouchDown
                          : e.type == SDL_FINGERUP ? WindowEventType::TouchUp
                                                   : WindowEventType::TouchMotion;
                ev.fingerId = std::int64_t(e.tfinger.fingerId);
                // In a window 800 units wide, 0.25 becomes 200, the same units as the mouse
                // events. Deltas scale the same way.
                ev.x = e.tfinger.x * w;  // SDL gives 0..1 of the window
                ev.y = e.tfinger.y * h;
                ev.dx = e.tfinger.dx * w;
                ev.dy = e.tfinger.dy * h;
                ev.pressure = e.tfinger.pressure;
                break;
            default:
                continue;
        }
        out.push_back(ev);
    }
}

void Window::swap() { SDL_GL_SwapWindow(impl_->window); }

// Window size in SDL's window units, the ones mouse events use; for the viewport use the drawable
// size, which counts real pixels and can be larger on a high-DPI display.
int Window::width() const {
    int w = 0, h = 0;
    SDL_GetWindowSize(impl_->window, &w, &h);
    return w;
}
int Window::height() const {
    int w = 0, h = 0;
    SDL_GetWindowSize(impl_->window, &w, &h);
    return h;
}
int Window::drawableWidth() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(impl_->window, &w, &h);
    return w;
}
int Window::drawableHeight() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(impl_->window, &w, &h);
    return h;
}
bool Window::quitRequested() const { return impl_->quit; }

void Window::setTitle(const std::string& title) { SDL_SetWindowTitle(impl_->window, title.c_str()); }
void Window::setSize(int w, int h) {
    // A zero or negative size is ignored and the window keeps the one it has.
    if (w > 0 && h > 0) SDL_SetWindowSize(impl_->window, w, h);
}

// Uses the borderless desktop kind, which keeps the display's current mode; setFullscreenMode() is
// the one that switches modes.
bool Window::setFullscreen(bool on) {
    return SDL_SetWindowFullscreen(impl_->window, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) == 0;
}
bool Window::isFullscreen() const {
    // Covers both kinds of fullscreen, whichever of the two setters was used.
    return (SDL_GetWindowFlags(impl_->window) & (SDL_WINDOW_FULLSCREEN | SDL_WINDOW_FULLSCREEN_DESKTOP)) != 0;
}

std::vector<DisplayMode> Window::displayModes() const {
    std::vector<DisplayMode> modes;
    // SDL returns a negative index when it cannot tell the display; the first one is used then.
    const int display = std::max(0, SDL_GetWindowDisplayIndex(impl_->window));
    const int n = SDL_GetNumDisplayModes(display);
    for (int i = 0; i < n; ++i) {
        SDL_DisplayMode m;
        if (SDL_GetDisplayMode(display, i, &m) != 0) continue;
        // SDL lists modes by size, with higher refresh rates first among otherwise equal ones, so
        // comparing with the last kept entry leaves one per size: 1920x1080 at 144 and at 60 Hz
        // gives only the 144 Hz entry. Positions therefore differ from SDL's own mode numbers.
        if (!modes.empty() && modes.back().width == m.w && modes.back().height == m.h) continue;
        modes.push_back({m.w, m.h, m.refresh_rate});
    }
    return modes;
}

// The index counts in the list from displayModes(); a negative one means the desktop's mode.
// Returns false for an index past the end or when SDL refuses a step.
bool Window::setFullscreenMode(int index) {
    const int display = std::max(0, SDL_GetWindowDisplayIndex(impl_->window));
    SDL_DisplayMode mode;
    if (index < 0) {
        if (SDL_GetDesktopDisplayMode(display, &mode) != 0) return false;
    } else {
        const auto modes = displayModes();
        if (index >= int(modes.size())) return false;
        SDL_DisplayMode want{};
        want.w = modes[std::size_t(index)].width;
        want.h = modes[std::size_t(index)].height;
        want.refresh_rate = modes[std::size_t(index)].refreshRate;
        // Goes through SDL's search because the reduced list holds no pixel format; the result is
        // a complete mode the display really has.
        if (!SDL_GetClosestDisplayMode(display, &want, &mode)) return false;
    }
    // The mode is chosen first, so the switch to exclusive fullscreen below goes straight to it;
    // on failure the window stays as it was.
    if (SDL_SetWindowDisplayMode(impl_->window, &mode) != 0) return false;
    return SDL_SetWindowFullscreen(impl_->window, SDL_WINDOW_FULLSCREEN) == 0;
}

// Zero stands for an unknown rate, either because the query failed or because the display does not
// state one.
int Window::refreshRate() const {
    SDL_DisplayMode mode;
    if (SDL_GetWindowDisplayMode(impl_->window, &mode) != 0) return 0;
    return mode.refresh_rate > 0 ? mode.refresh_rate : 0;
}

bool Window::setVSync(bool on) {
    const bool ok = SDL_GL_SetSwapInterval(on ? 1 : 0) == 0;
    // The flag changes only when the driver accepts, so vsync() reports the setting in force and
    // not the one last asked for.
    if (ok) impl_->vsync = on;
    return ok;
}
bool Window::vsync() const { return impl_->vsync; }

// Relative mode belongs to SDL as a whole, not to one window. The pointer is hidden and held while
// motion events keep bringing deltas.
void Window::setCursorLocked(bool locked) { SDL_SetRelativeMouseMode(locked ? SDL_TRUE : SDL_FALSE); }
bool Window::cursorLocked() const { return SDL_GetRelativeMouseMode() == SDL_TRUE; }
void Window::setCursorVisible(bool visible) {
    // Records the wish separately from locking, which hides the pointer on its own without
    // changing this flag.
    impl_->cursorVisible = visible;
    SDL_ShowCursor(visible ? SDL_ENABLE : SDL_DISABLE);
}
bool Window::cursorVisible() const { return impl_->cursorVisible; }

// Expects tightly packed rows of four bytes per pixel, red first, top row first; a 32x32 image
// needs 4096 bytes. A bad size, short data or an SDL failure returns false and leaves the present
// cursor in use.
bool Window::setCursorImage(std::span<const std::uint8_t> rgba, int w, int h, int hotX, int hotY) {
    if (w <= 0 || h <= 0 || w > 1024 || h > 1024 || rgba.size() < std::size_t(w) * std::size_t(h) * 4) return false;
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    if (!s) return false;
    // Copied row by row because the surface's pitch may be wider than the packed source row.
    for (int y = 0; y < h; ++y)
        std::memcpy(static_cast<std::uint8_t*>(s->pixels) + std::ptrdiff_t(y) * s->pitch,
                    rgba.data() + std::size_t(y) * std::size_t(w) * 4, std::size_t(w) * 4);
    // SDL rejects a hot spot outside the image, so it is pulled to the edge: 40 in an image 32
    // wide becomes 31. The cursor keeps its own copy of the pixels, so the surface can be freed at
    // once.
    SDL_Cursor* c = SDL_CreateColorCursor(s, std::clamp(hotX, 0, w - 1), std::clamp(hotY, 0, h - 1));
    SDL_FreeSurface(s);
    if (!c) return false;
    // The new cursor is put in place before the old one is freed, so the one in use is never the
    // one being released.
    SDL_SetCursor(c);
    if (impl_->cursor) SDL_FreeCursor(impl_->cursor);
    impl_->cursor = c;
    return true;
}

void Window::resetCursor() {
    // The default cursor belongs to SDL and is not stored in Impl, so the destructor frees only
    // cursors made from images.
    SDL_SetCursor(SDL_GetDefaultCursor());
    if (impl_->cursor) SDL_FreeCursor(impl_->cursor);
    impl_->cursor = nullptr;
}

double Window::seconds() const {
    // Dividing ticks by ticks per second: 25,000,000 ticks at 10 MHz are 2.5 seconds.
    return double(SDL_GetPerformanceCounter() - impl_->startCounter) / double(SDL_GetPerformanceFrequency());
}

// The pointer is lent, not handed over: it stays owned here and is invalid once the Window is
// destroyed. The same holds for the context below.
void* Window::nativeWindow() const { return impl_->window; }
void* Window::nativeGlContext() const { return impl_->context; }

}  // namespace tarvex::window
