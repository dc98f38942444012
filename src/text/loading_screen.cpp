/*
 * Draws a complete loading frame, with title, caption and progress bar, each time show is called.
 * Every call polls the window, draws, and swaps by itself, so the caller reports progress by
 * calling it again. When a picture path is set, the same call also captures the frame and writes
 * it as a PNG.
 */
#include "text/loading_screen.h"

#include <algorithm>

#include "platform/core/log.h"
#include "platform/core/settings_store.h"
#include "platform/render/renderer.h"
#include "platform/render/ui_draw.h"
#include "platform/window/window.h"
#include "text/string_table.h"

namespace tarvex {

std::string LoadingScreen::caption(const StringTable& table, const SettingsStore& settings) {
    const int language = clampLanguage(settings.getInt("CurrentLanguage", 0));
    const StringLookup found = table.lookup(kCaptionId, language);
    // A missing entry and an empty one both fall back to the English text.
    return found.status == LookupStatus::NotFound || found.text.empty() ? std::string("Loading...")
                                                                        : std::string(found.text);
}

// Only the addresses are kept, so the window, renderer and drawing object must outlive this
// screen.
LoadingScreen::LoadingScreen(window::Window& window, render::Renderer& renderer, render::UiDraw& ui, std::string caption)
    : window_(&window), renderer_(&renderer), ui_(&ui), caption_(std::move(caption)) {}

void LoadingScreen::show(float progress) {
    events_.clear();
    window_->pollEvents(events_);  // a close asked for here is kept by the window for the frame loop
    const bool keep = !picturePath_.empty();
    // Requested before the frame begins; the image is read after the frame has ended.
    if (keep) renderer_->requestCapture(1);
    const float w = float(window_->width()), h = float(window_->height());
    renderer_->beginFrame();
    renderer_->clear({0.055f, 0.06f, 0.07f, 1});
    ui_->beginFrame();
    render::TextStyle title;
    title.size = 48;
    title.align = render::TextAlign::Center;
    title.valign = render::TextVAlign::Middle;
    title.color = {0.92f, 0.9f, 0.84f, 1};
    ui_->text("Tarvex Range", {0, h * 0.5f - 90, w, 60}, title);
    render::TextStyle line;
    line.size = 24;
    line.align = render::TextAlign::Center;
    line.valign = render::TextVAlign::Middle;
    line.color = {0.8f, 0.8f, 0.78f, 1};
    ui_->text(caption_, {0, h * 0.5f - 10, w, 32}, line);
    // A window 1280 wide gives the full 420 at x = 430; one 600 wide gives 360 at x = 120.
    const float barWidth = std::min(420.0f, w * 0.6f), x = (w - barWidth) * 0.5f, y = h * 0.5f + 40;
    ui_->rect({x, y, barWidth, 6}, {1, 1, 1, 0.15f}, 3);
    ui_->rect({x, y, barWidth * std::clamp(progress, 0.0f, 1.0f), 6}, {0.85f, 0.62f, 0.25f, 1}, 3);
    ui_->endFrame();
    renderer_->endFrame();
    window_->swap();
    ++shown_;
    if (keep) {
        const render::TextureData* picture = renderer_->capturedImage();
        Status written = picture ? render::writePng(*picture, picturePath_) : Status::failure("no capture");
        if (!written) Log::error("loading screen: the picture was not kept: " + written.error());
        // Cleared even when writing failed, so one path leads to one attempt.
        picturePath_.clear();
    }
}

}  // namespace tarvex
