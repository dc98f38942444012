/*
 * Passes whenever the animator header compiles into a test binary.
 */
#include "platform/anim/animator.h"
#include <gtest/gtest.h>
TEST(AnimSmoke, Builds) { SUCCEED(); }
