// Shader: compile, link and uniform plumbing.
#include "engine/render/Shader.h"

#include <epoxy/gl.h>

#include <algorithm>

#include "engine/render/ShaderDialect.h"

namespace engine {

namespace {

// Builds GL programs from a vertex and a fragment source and sets their uniforms by name. Compile
// sends each source through the dialect rewrite and CompileStage, then links, handing back either
// a finished Shader or null with the driver's log. Every Set overload finds its slot through
// Location, which remembers answers per program. glUniform calls act on the program in use, so Use
// has to come before Set.
std::string InfoLog(GLuint object, bool isProgram) {
    GLint length = 0;
    if (isProgram)
        glGetProgramiv(object, GL_INFO_LOG_LENGTH, &length);
    else
        glGetShaderiv(object, GL_INFO_LOG_LENGTH, &length);
    // At least one byte is kept even when GL reports no log; the terminator GL counts in the
    // length is trimmed below.
    std::string log(size_t(std::max(length, 1)), '\0');
    if (isProgram)
        glGetProgramInfoLog(object, length, nullptr, log.data());
    else
        glGetShaderInfoLog(object, length, nullptr, log.data());
    while (!log.empty() && (log.back() == '\0' || log.back() == '\n')) log.pop_back();
    return log;
}

GLuint CompileStage(GLenum stage, const char* written, std::string& log) {
    GLuint shader = glCreateShader(stage);
    // The rewritten text needs to live only until glShaderSource returns, because GL copies it.
    const std::string text = ShaderSourceFor(PlatformShaderDialect(), written);
    const char* source = text.c_str();
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        log = (stage == GL_VERTEX_SHADER ? "vertex stage: " : "fragment stage: ") + InfoLog(shader, false);
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

bool gCompilerUsed = false;

}  // namespace

void Shader::ReleaseCompilerIfUsed() {
    // The flag is raised by Compile even for a failed build, and cleared here so that repeated
    // calls without a new build cost nothing.
    if (!gCompilerUsed) return;
    gCompilerUsed = false;
    glReleaseShaderCompiler();
}

Shader::~Shader() {
    if (program) glDeleteProgram(program);
}

std::unique_ptr<Shader> Shader::Compile(const std::string& name, const char* vs, const char* fs,
                                        std::string* error) {
    std::string log;
    gCompilerUsed = true;
    GLuint v = CompileStage(GL_VERTEX_SHADER, vs, log);
    // Skipped when the vertex stage failed, so log describes the first failure only.
    GLuint f = v ? CompileStage(GL_FRAGMENT_SHADER, fs, log) : 0;
    if (!v || !f) {
        if (v) glDeleteShader(v);
        if (error) *error = "shader " + name + ": " + log;
        return nullptr;
    }
    GLuint program = glCreateProgram();
    glAttachShader(program, v);
    glAttachShader(program, f);
    glLinkProgram(program);
    // The stages are attached, so GL only marks them for deletion and frees them along with the
    // program; this holds for a failed link too.
    glDeleteShader(v);
    glDeleteShader(f);
    GLint ok = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (!ok) {
        if (error) *error = "shader " + name + ": link: " + InfoLog(program, true);
        glDeleteProgram(program);
        return nullptr;
    }
    std::unique_ptr<Shader> shader(new Shader());
    shader->program = program;
    shader->name = name;
    return shader;
}

void Shader::Use() const { glUseProgram(program); }

int Shader::Location(const char* uniform) {
    auto it = locations.find(uniform);
    if (it != locations.end()) return it->second;
    int loc = glGetUniformLocation(program, uniform);
    // A missing uniform's -1 is cached as well, so GL is asked only once per name.
    locations.emplace(uniform, loc);
    return loc;
}

void Shader::Set(const char* u, int v) { glUniform1i(Location(u), v); }
void Shader::Set(const char* u, float v) { glUniform1f(Location(u), v); }
void Shader::Set(const char* u, Vector2 v) { glUniform2f(Location(u), v.x, v.y); }
void Shader::Set(const char* u, Vector3 v) { glUniform3f(Location(u), v.x, v.y, v.z); }
void Shader::Set(const char* u, Vector4 v) { glUniform4f(Location(u), v.x, v.y, v.z, v.w); }
void Shader::Set(const char* u, Color v) { glUniform4f(Location(u), v.r, v.g, v.b, v.a); }
void Shader::SetRgb(const char* u, Color v) { glUniform3f(Location(u), v.r, v.g, v.b); }
void Shader::Set(const char* u, const Matrix4x4& v) {
    // GL_FALSE means no transpose: GL reads the 16 floats as column-major.
    glUniformMatrix4fv(Location(u), 1, GL_FALSE, v.data());
}

}  // namespace engine
