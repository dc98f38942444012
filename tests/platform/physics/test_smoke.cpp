/*
 * Builds an empty physics world and steps it once without crashing.
 */
#include <gtest/gtest.h>
#include "platform/physics/physics_world.h"
using namespace tarvex::physics;
TEST(Smoke, Builds) { PhysicsWorld w; w.step(0.02f); }
