/*
 * Turns a pair of GLSL sources into a linked program, or throws with the shader's name and the
 * driver's log. Each failure path first deletes the GL objects made so far, so a ShaderProgram
 * that exists holds a linked program. Its destructor deletes that program and so needs the context
 * current.
 */
#include "engine/client/gl/ShaderProgram.h"

#include <stdexcept>
#include <vector>

namespace engine::gl {

namespace {

std::string ShaderLog(GLuint shader)
{
    GLint length = 0;
    glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
    // The reported length counts the closing null and is 0 without a log; at least one zeroed char
    // keeps the returned text valid and empty then.
    std::vector<char> text(static_cast<size_t>(length > 1 ? length : 1), '\0');
    glGetShaderInfoLog(shader, static_cast<GLsizei>(text.size()), nullptr, text.data());
    return text.data();
}

std::string ProgramLog(GLuint program)
{
    GLint length = 0;
    glGetProgramiv(program, GL_INFO_LOG_LENGTH, &length);
    std::vector<char> text(static_cast<size_t>(length > 1 ? length : 1), '\0');
    glGetProgramInfoLog(program, static_cast<GLsizei>(text.size()), nullptr, text.data());
    return text.data();
}

// The source with `defines` after its first line, where GLSL wants the #version.
std::string WithDefines(const char* source, const std::string& defines)
{
    std::string text = source;
    if (defines.empty()) return text;
    const size_t end = text.find('\n');
    // Inserting past the newline turns "#version 300 es\nA" with "#define ARC 1\n" into "#version
    // 300 es\n#define ARC 1\nA". The defines need their own closing newline, or the last one runs
    // into the source's second line.
    text.insert(end == std::string::npos ? text.size() : end + 1, defines);
    return text;
}

} // namespace

ShaderProgram::ShaderProgram(const std::string& name, const char* vertexSource, const char* fragmentSource,
                             const std::string& defines)
    : _name(name)
{
    const GLuint vertex = Compile(GL_VERTEX_SHADER, WithDefines(vertexSource, defines));
    GLuint fragment = 0;
    // The destructor does not run when a constructor throws, so the vertex shader has to be
    // deleted here.
    try {
        fragment = Compile(GL_FRAGMENT_SHADER, WithDefines(fragmentSource, defines));
    } catch (...) {
        glDeleteShader(vertex);
        throw;
    }
    _program = glCreateProgram();
    glAttachShader(_program, vertex);
    glAttachShader(_program, fragment);
    glLinkProgram(_program);
    // The program keeps what it needs; the shader objects can go now.
    glDeleteShader(vertex);
    glDeleteShader(fragment);
    GLint linked = GL_FALSE;
    glGetProgramiv(_program, GL_LINK_STATUS, &linked);
    if (linked != GL_TRUE) {
        // Read before the deletion, which takes the log with it.
        const std::string log = ProgramLog(_program);
        glDeleteProgram(_program);
        throw std::runtime_error("shader " + _name + " does not link: " + log);
    }
}

ShaderProgram::~ShaderProgram() { glDeleteProgram(_program); }

// The caller owns the returned shader. The error text uses _name, so the constructor must set that
// before it calls this.
GLuint ShaderProgram::Compile(GLenum type, const std::string& source) const
{
    const GLuint shader = glCreateShader(type);
    const char* text = source.c_str();
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    GLint compiled = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &compiled);
    if (compiled != GL_TRUE) {
        const std::string log = ShaderLog(shader);
        glDeleteShader(shader);
        throw std::runtime_error("shader " + _name + (type == GL_VERTEX_SHADER ? " (vertex)" : " (fragment)") +
                                 " does not compile: " + log);
    }
    return shader;
}

} // namespace engine::gl
