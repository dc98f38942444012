#pragma once
// The game window with its OpenGL 3.3 core context, the event pump and the mouse cursor.
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "platform/core/result.h"
#include "platform/window/window_event.h"

namespace tarvex::window {

/// How to open the window.
struct WindowConfig {
    std::string title = "Tarvex Range";
    int width = 1280;          ///< client area, pixels
    int height = 720;
    bool resizable = true;
    bool fullscreen = false;   ///< desktop full screen (the display's own mode)
    bool vsync = false;
    bool hidden = false;       ///< create without showing (tools, tests)
};

/// A full-screen display mode.
struct DisplayMode {
    int width = 0, height = 0;
    int refreshRate = 0;  ///< Hz, 0 when unknown
};

class Window {
public:
    /// Opens a window with an OpenGL 3.3 core context made current on this thread. Fails (with a
    /// one-line error, never a crash) when there is no display or no suitable GL driver.
    static Result<std::unique_ptr<Window>> create(const WindowConfig& config);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    /// Drains pending events into `out` (cleared first; its capacity is reused, so a steady
    /// frame does not allocate).
    void pollEvents(std::vector<WindowEvent>& out);
    /// Presents the back buffer.
    void swap();

    int width() const;          ///< client area, window pixels
    int height() const;
    int drawableWidth() const;  ///< back buffer size, pixels (differs on high-density screens)
    int drawableHeight() const;
    bool quitRequested() const; ///< a Quit event has been seen

    void setTitle(const std::string& title);
    void setSize(int width, int height);
    /// Desktop full screen on/off. Returns false when the system refused.
    bool setFullscreen(bool on);
    bool isFullscreen() const;
    /// Exclusive full screen at a listed display mode (`index` into displayModes()); -1 =
    /// the display's native mode. Returns false when the mode is unknown or refused.
    bool setFullscreenMode(int index);
    /// Full-screen modes of the window's display, largest first, refresh-rate duplicates removed.
    std::vector<DisplayMode> displayModes() const;
    /// Refresh rate of the display the window is on, Hz; 0 when unknown.
    int refreshRate() const;
    /// Vertical sync on/off. Returns false when the driver refused.
    bool setVSync(bool on);
    bool vsync() const;

    /// Relative mouse mode: the cursor is hidden and held, motion arrives as dx/dy.
    void setCursorLocked(bool locked);
    bool cursorLocked() const;
    void setCursorVisible(bool visible);
    bool cursorVisible() const;
    /// A cursor image from RGBA8 pixels (row-major, top row first), hot spot in pixels.
    /// Returns false on bad sizes or when the system refused.
    bool setCursorImage(std::span<const std::uint8_t> rgba, int width, int height, int hotX, int hotY);
    /// Back to the system arrow.
    void resetCursor();

    /// Seconds since the window was created (high-resolution clock).
    double seconds() const;

    /// Native handles for the other platform backends (renderer, widget drawing): the
    /// SDL_Window* and the SDL_GLContext. Not for game code.
    void* nativeWindow() const;
    void* nativeGlContext() const;

private:
    Window();
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace tarvex::window
