/*
 * Checks that Window::create reports failure as a printable error, both without a display and with
 * a zero width.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/window/window.h"

using namespace tarvex::window;

TEST(Window, NoDisplayGivesAOneLineError) {
    ::unsetenv("DISPLAY");
    ::unsetenv("WAYLAND_DISPLAY");
    ::setenv("SDL_VIDEODRIVER", "x11", 1);
    // The environment is set first because SDL reads it when video starts.
    auto r = Window::create({});
    EXPECT_FALSE(r);
    EXPECT_NE(r.error().find("no display"), std::string::npos) << r.error();
    EXPECT_EQ(r.error().find('\n'), std::string::npos);
}

TEST(Window, RefusesAnEmptySize) {
    WindowConfig c;
    c.width = 0;
    auto r = Window::create(c);
    EXPECT_FALSE(r);
    EXPECT_NE(r.error().find("size"), std::string::npos) << r.error();
}
