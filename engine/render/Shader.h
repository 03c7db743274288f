// Shader: one linked GLSL 330 core program with cached uniform locations.
#pragma once

#include <memory>
#include <string>
#include <unordered_map>

#include "engine/core/Color.h"
#include "engine/core/Matrix4x4.h"
#include "engine/core/Vector2.h"
#include "engine/core/Vector3.h"
#include "engine/core/Vector4.h"

namespace engine {

class Shader {
public:
    ~Shader();
    Shader(const Shader&) = delete;
    Shader& operator=(const Shader&) = delete;

    // Null plus "<name>: <compiler log>" in *error when a stage fails to compile or link.
    static std::unique_ptr<Shader> Compile(const std::string& name, const char* vertexSource,
                                           const char* fragmentSource, std::string* error);

    // Tells the driver it may free its compiler's state when programs were built since the last
    // call (Mesa keeps a library of built-in functions, about 7 MB, from the first build on). The
    // next build makes it again, a few ms; the renderer calls this once its start-up programs
    // are built and at the end of a frame.
    static void ReleaseCompilerIfUsed();

    void Use() const;
    unsigned Program() const { return program; }
    // -1 for uniforms the compiler removed; setting those is a no-op, as in GL.
    int Location(const char* uniform);

    void Set(const char* uniform, int value);
    void Set(const char* uniform, float value);
    void Set(const char* uniform, Vector2 value);
    void Set(const char* uniform, Vector3 value);
    void Set(const char* uniform, Vector4 value);
    void Set(const char* uniform, Color value);     // as vec4
    void SetRgb(const char* uniform, Color value);  // as vec3
    void Set(const char* uniform, const Matrix4x4& value);

private:
    Shader() = default;
    unsigned program = 0;
    std::string name;
    std::unordered_map<std::string, int> locations;
};

}  // namespace engine
