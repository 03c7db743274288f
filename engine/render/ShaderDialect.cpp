// ShaderDialect: the version line rewrite.
#include "engine/render/ShaderDialect.h"

namespace engine {

// Chooses the GLSL dialect at build time and adapts shader source to it. ShaderSourceFor examines
// only the first non-blank line, so a source opening with a comment or a #define comes back
// unchanged.
ShaderDialect PlatformShaderDialect() {
#ifdef __EMSCRIPTEN__
    return ShaderDialect::GlslEs300;
#else
    return ShaderDialect::Glsl330;
#endif
}

std::string ShaderSourceFor(ShaderDialect dialect, std::string_view source) {
    if (dialect == ShaderDialect::Glsl330) return std::string(source);
    size_t begin = source.find_first_not_of(" \t\r\n");
    if (begin == std::string_view::npos) return std::string(source);
    size_t end = source.find('\n', begin);
    std::string_view line = source.substr(begin, end == std::string_view::npos ? std::string_view::npos : end - begin);
    while (!line.empty() && (line.back() == ' ' || line.back() == '\t' || line.back() == '\r')) line.remove_suffix(1);
    // The match is exact once trailing blanks and a carriage return are trimmed, so files with
    // Windows line endings still qualify.
    if (line != "#version 330 core" && line != "#version 330") return std::string(source);
    // ES has no default float precision in fragment shaders, and none for shadow or 3D samplers.
    std::string out =
        "#version 300 es\n"
        "precision highp float;\n"
        "precision highp int;\n"
        "precision highp sampler2D;\n"
        "precision highp sampler2DShadow;\n"
        "precision highp sampler3D;\n";
    // Blank lines before the version line are dropped, since ES requires #version on the very
    // first line.
    if (end != std::string_view::npos) out.append(source.substr(end + 1));
    return out;
}

}  // namespace engine
