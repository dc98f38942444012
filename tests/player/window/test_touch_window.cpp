// SDL finger events in a real window reach a touch stick as a finger of their own, in window
// pixels like the mouse, and are never also a mouse click.
#include <SDL.h>
#include <gtest/gtest.h>

#include <vector>

#include "platform/core/game_object.h"
#include "platform/core/world.h"
#include "platform/graphics/window_input.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_layout.h"
#include "platform/window/window.h"
#include "player/input_android.h"
#include "shell/main_control.h"

using namespace tarvex;

namespace {

void pushFinger(Uint32 type, SDL_FingerID finger, float x, float y, const window::Window& win) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.touchId = 1;
    e.tfinger.fingerId = finger;
    e.tfinger.x = x / static_cast<float>(win.width());  // SDL gives fractions of the window
    e.tfinger.y = y / static_cast<float>(win.height());
    e.tfinger.pressure = 1;
    SDL_PushEvent(&e);
}

TEST(TouchWindow, FingerEventsReachAStick) {
    auto win = window::Window::create({"touch", 1280, 720, false, false, false, true});
    if (!win) GTEST_SKIP() << win.error();
    window::Window& window = **win;

    MainControl::ResetStatics();
    MainControl::GameMode(1);
    InputAndroid::resetAll();
    World world;
    world.input().setScreenSize({static_cast<float>(window.width()), static_cast<float>(window.height())});
    std::vector<window::WindowEvent> events;
    world.setInputFeeder([&](Input& in) {
        window.pollEvents(events);
        applyWindowEvents(in, events, window.height());
    });

    // a stick whose knob is centred 170 px from the bottom left corner
    GameObject* canvas = world.createObject("Touch");
    canvas->addComponent<Canvas>();
    GameObject* frame = world.createObject("Frame", &canvas->transform());
    auto* fl = frame->addComponent<RectLayout>();
    fl->anchorMin = fl->anchorMax = fl->pivot = {0, 0};
    fl->anchoredPosition = {50, 50};
    fl->sizeDelta = {240, 240};
    GameObject* knob = world.createObject("Knob", &frame->transform());
    auto* kl = knob->addComponent<RectLayout>();
    kl->sizeDelta = {110, 110};
    knob->addComponent<Image>();
    knob->setActive(false);
    auto* stick = knob->addComponent<InputAndroid>();
    stick->inputAxis = 1;
    stick->centerBackground = frame;
    knob->setActive(true);
    world.step(1.0f / 60);

    // window coordinates have their origin at the top left
    const float h = static_cast<float>(window.height());
    pushFinger(SDL_FINGERDOWN, 77, 170, h - 170, window);
    world.step(1.0f / 60);
    EXPECT_EQ(InputAndroid::total, 1);
    EXPECT_FALSE(world.input().getMouseButton(0)) << "a finger is not a mouse click";
    pushFinger(SDL_FINGERMOTION, 77, 170, h - 400, window);
    world.step(1.0f / 60);
    world.step(1.0f / 60);
    EXPECT_NEAR(InputAndroid::inputMove.y, 1, 1e-4f);
    EXPECT_NEAR(InputAndroid::inputMove.x, 0, 1e-4f);
    pushFinger(SDL_FINGERUP, 77, 170, h - 400, window);
    world.step(1.0f / 60);
    world.step(1.0f / 60);
    EXPECT_EQ(InputAndroid::total, 0);
    EXPECT_EQ(world.input().touchCount(), 0);
    InputAndroid::resetAll();
}

}  // namespace
