#pragma once

#include "engine/client/gl/GlApi.h"

#include <string>

namespace engine::gl {

// A linked GLSL ES 3.00 program. Attribute locations are fixed in the shader sources
// (layout(location = N)), so every mesh and batch binds the same slots.
class ShaderProgram {
public:
    // Compiles and links; throws std::runtime_error with the driver's log when that fails.
    // `defines` (lines such as "#define ARC 1\n") go into both stages right after their
    // #version line, so one source can make several cheaper variants of a shader.
    ShaderProgram(const std::string& name, const char* vertexSource, const char* fragmentSource,
                  const std::string& defines = {});
    ~ShaderProgram();
    ShaderProgram(const ShaderProgram&) = delete;
    ShaderProgram& operator=(const ShaderProgram&) = delete;

    // Makes it the context's current program.
    void Use() const { glUseProgram(_program); }
    // -1 when the program has no such uniform (the driver may drop unused ones).
    GLint Uniform(const char* name) const { return glGetUniformLocation(_program, name); }
    // The OpenGL program name; owned by this object.
    GLuint Handle() const { return _program; }

private:
    GLuint Compile(GLenum type, const std::string& source) const;

    std::string _name;
    GLuint _program = 0;
};

} // namespace engine::gl
