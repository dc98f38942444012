#pragma once
// The engine's maths vocabulary, one header for all of it: scalars, vectors, colours, quaternions,
// matrices and rays.
#include "platform/math/color.h"
#include "platform/math/mat4.h"
#include "platform/math/quat.h"
#include "platform/math/ray.h"
#include "platform/math/scalar.h"
#include "platform/math/vec.h"
