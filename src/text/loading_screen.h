#pragma once
// The picture the window shows while the game starts: the game's name, "Loading..." in the
// player's language and a bar for how far the start has come. It is drawn with the widget layer
// alone, so it needs neither the scene nor its textures and is on screen before they are made.
#include <string>
#include <vector>

#include "platform/window/window_event.h"

namespace tarvex {

namespace window {
class Window;
}
namespace render {
class Renderer;
class UiDraw;
}  // namespace render

class SettingsStore;
class StringTable;

class LoadingScreen {
public:
    /// The string id of the caption.
    static constexpr int kCaptionId = 20;

    /// The caption in the language stored in `settings` ("CurrentLanguage"; English when none),
    /// from `table`; English "Loading..." when the table has no text for it.
    static std::string caption(const StringTable& table, const SettingsStore& settings);

    LoadingScreen(window::Window& window, render::Renderer& renderer, render::UiDraw& ui, std::string caption);

    /// Draws the picture with the bar at `progress` (0..1, clamped) and presents it. The window's
    /// events are read (the system sees a window that answers), and a close asked for meanwhile
    /// stays asked for; the rest of them are dropped, since nothing can act on them yet.
    void show(float progress);
    /// Keeps the next picture shown as a PNG file at `path` (written when it is shown; a failure
    /// is an engine log line).
    void keepPicture(std::string path) { picturePath_ = std::move(path); }
    /// How many pictures have been presented.
    int shown() const { return shown_; }
    const std::string& text() const { return caption_; }

private:
    window::Window* window_;
    render::Renderer* renderer_;
    render::UiDraw* ui_;
    std::string caption_;
    std::string picturePath_;
    std::vector<window::WindowEvent> events_;
    int shown_ = 0;
};

}  // namespace tarvex
