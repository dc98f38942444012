#pragma once
// Compiling and linking GLSL programs (inside the renderer only).
#include <epoxy/gl.h>

#include <string>

namespace tarvex::render {

/// Compiles and links a program; 0 with `error` set on failure.
GLuint buildProgram(const char* vertexSource, const char* fragmentSource, const char* name, std::string& error);

}  // namespace tarvex::render
