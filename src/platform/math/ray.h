#pragma once
#include "platform/math/vec.h"

namespace tarvex {

/// A half-line from `origin` along `direction` (unit length where a camera makes it).
struct Ray {
    Vec3 origin;
    Vec3 direction;
};

}  // namespace tarvex
