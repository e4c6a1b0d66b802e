/*
 * Turns GLSL text into a linked program and feeds its uniforms. Build compiles both stages, links
 * them and stores the program only on success; Use then binds it, and Set looks up locations
 * through a cache that Build empties. A GL context must be current for these calls and for the
 * destructor.
 */
#include "engine/render/ShaderProgram.h"

#include <epoxy/gl.h>
#include <spdlog/spdlog.h>
#include <glm/gtc/type_ptr.hpp>

namespace jw::render {

namespace {

// Returns 0 on failure, with the driver's log in error and the shader object already deleted.
GLuint Compile(GLenum stage, const std::string& source, std::string& error) {
    GLuint shader = glCreateShader(stage);
    const char* text = source.c_str();
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok != GL_TRUE) {
        GLint length = 0;
        glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
        // GL's length counts the terminating NUL; appending through c_str() below drops it.
        std::string log(static_cast<std::size_t>(length > 0 ? length : 1), '\0');
        glGetShaderInfoLog(shader, length, nullptr, log.data());
        error = std::string(stage == GL_VERTEX_SHADER ? "vertex" : "fragment") + " stage: " + log.c_str();
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

}  // namespace

ShaderProgram::~ShaderProgram() {
    if (_program) glDeleteProgram(_program);
}

bool ShaderProgram::Build(const std::string& name, const std::string& header, const std::string& defines,
                          const char* vertexSource, const char* fragmentSource) {
    _name = name;
    _error.clear();
    // Locations belong to one linked program, so those of the old one would be wrong after a
    // rebuild.
    _locations.clear();
    if (_program) {
        glDeleteProgram(_program);
        _program = 0;
    }
    const std::string prefix = header + defines;
    GLuint vs = Compile(GL_VERTEX_SHADER, prefix + vertexSource, _error);
    // The fragment stage is skipped when the vertex stage failed, so _error keeps the vertex
    // message.
    GLuint fs = vs ? Compile(GL_FRAGMENT_SHADER, prefix + fragmentSource, _error) : 0;
    if (!vs || !fs) {
        if (vs) glDeleteShader(vs);
        spdlog::error("render: shader '{}' does not compile: {}", name, _error);
        return false;
    }
    GLuint program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    glLinkProgram(program);
    // GL only marks attached shaders for deletion here and frees them with the program.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (ok != GL_TRUE) {
        char log[2048] = {};
        glGetProgramInfoLog(program, sizeof log, nullptr, log);
        _error = std::string("link: ") + log;
        spdlog::error("render: shader '{}' does not link: {}", name, log);
        glDeleteProgram(program);
        return false;
    }
    // Set only after a successful link, so a nonzero _program is one that linked.
    _program = program;
    return true;
}

void ShaderProgram::Use() const { glUseProgram(_program); }

int ShaderProgram::Location(const char* uniform) {
    auto it = _locations.find(uniform);
    if (it != _locations.end()) return it->second;
    // A missing uniform gives -1, which is cached too; GL silently ignores writes to -1.
    int location = _program ? glGetUniformLocation(_program, uniform) : -1;
    _locations.emplace(uniform, location);
    return location;
}

// glUniform writes to the program in use, so call Use before any Set.
void ShaderProgram::Set(const char* u, int v) { glUniform1i(Location(u), v); }
void ShaderProgram::Set(const char* u, float v) { glUniform1f(Location(u), v); }
void ShaderProgram::Set(const char* u, const glm::vec2& v) { glUniform2fv(Location(u), 1, glm::value_ptr(v)); }
void ShaderProgram::Set(const char* u, const glm::vec3& v) { glUniform3fv(Location(u), 1, glm::value_ptr(v)); }
void ShaderProgram::Set(const char* u, const glm::vec4& v) { glUniform4fv(Location(u), 1, glm::value_ptr(v)); }
void ShaderProgram::Set(const char* u, const glm::mat3& v) {
    // No transpose: glm stores matrices by column, as GL expects.
    glUniformMatrix3fv(Location(u), 1, GL_FALSE, glm::value_ptr(v));
}
void ShaderProgram::Set(const char* u, const glm::mat4& v) {
    glUniformMatrix4fv(Location(u), 1, GL_FALSE, glm::value_ptr(v));
}

}  // namespace jw::render
