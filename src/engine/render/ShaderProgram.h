#pragma once
// One linked GL program built from a vertex and a fragment source behind the device's version
// header and a block of #defines, with its uniform locations looked up once and cached.

#include <string>
#include <unordered_map>

#include <glm/glm.hpp>

namespace jw::render {

class ShaderProgram {
public:
    ShaderProgram() = default;
    ~ShaderProgram();
    ShaderProgram(const ShaderProgram&) = delete;
    ShaderProgram& operator=(const ShaderProgram&) = delete;

    // Compiles and links; on failure logs the program name with the driver's message and returns
    // false (the program then draws nothing).
    bool Build(const std::string& name, const std::string& header, const std::string& defines, const char* vertexSource,
               const char* fragmentSource);

    bool valid() const { return _program != 0; }
    const std::string& name() const { return _name; }
    const std::string& lastError() const { return _error; }
    void Use() const;

    int Location(const char* uniform);
    void Set(const char* uniform, int v);
    void Set(const char* uniform, float v);
    void Set(const char* uniform, const glm::vec2& v);
    void Set(const char* uniform, const glm::vec3& v);
    void Set(const char* uniform, const glm::vec4& v);
    void Set(const char* uniform, const glm::mat3& v);
    void Set(const char* uniform, const glm::mat4& v);

private:
    unsigned int _program = 0;
    std::string _name;
    std::string _error;
    std::unordered_map<std::string, int> _locations;
};

}  // namespace jw::render
