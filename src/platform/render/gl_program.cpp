/*
 * Builds a GLSL program from vertex and fragment source, in a current GL context. A stage that
 * fails to compile or link puts the driver's log in the error text and yields 0. Failing paths
 * delete the objects made so far, so the caller owns just a successfully linked program.
 */
#include "platform/render/gl_program.h"

#include <vector>

namespace tarvex::render {

namespace {
GLuint compile(GLenum type, const char* source, const char* name, std::string& error) {
    const GLuint s = glCreateShader(type);
    glShaderSource(s, 1, &source, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        GLint len = 0;
        glGetShaderiv(s, GL_INFO_LOG_LENGTH, &len);
        // A length of zero still gets one zeroed byte, so log.data() can be appended as a C
        // string.
        std::vector<char> log(std::size_t(len > 0 ? len : 1), '\0');
        glGetShaderInfoLog(s, GLsizei(log.size()), nullptr, log.data());
        error = std::string("shader '") + name + (type == GL_VERTEX_SHADER ? "' (vertex): " : "' (fragment): ") + log.data();
        glDeleteShader(s);
        return 0;
    }
    return s;
}
}  // namespace

GLuint buildProgram(const char* vs, const char* fs, const char* name, std::string& error) {
    const GLuint v = compile(GL_VERTEX_SHADER, vs, name, error);
    if (!v) return 0;
    const GLuint f = compile(GL_FRAGMENT_SHADER, fs, name, error);
    if (!f) {
        glDeleteShader(v);
        return 0;
    }
    const GLuint p = glCreateProgram();
    glAttachShader(p, v);
    glAttachShader(p, f);
    glLinkProgram(p);
    // Attached shaders are only marked for deletion here; GL frees them once the program goes, on
    // failure as well.
    glDeleteShader(v);
    glDeleteShader(f);
    GLint ok = 0;
    glGetProgramiv(p, GL_LINK_STATUS, &ok);
    if (!ok) {
        GLint len = 0;
        glGetProgramiv(p, GL_INFO_LOG_LENGTH, &len);
        std::vector<char> log(std::size_t(len > 0 ? len : 1), '\0');
        glGetProgramInfoLog(p, GLsizei(log.size()), nullptr, log.data());
        error = std::string("shader '") + name + "' (link): " + log.data();
        glDeleteProgram(p);
        return 0;
    }
    return p;
}

}  // namespace tarvex::render
