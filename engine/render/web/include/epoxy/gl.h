// The browser build's stand-in for the desktop GL loader header: WebGL 2 is OpenGL ES 3.0, whose
// functions Emscripten links directly. Only engine/render's browser build has this on its path.
// It also makes up for what the renderer asks that WebGL 2 lacks or words differently.
#pragma once

#include <GLES3/gl3.h>

#include <algorithm>
#include <cstdint>
#include <vector>

namespace engine::webgl {

// No glDrawBuffer: the single-buffer form of glDrawBuffers.
inline void DrawBuffer(GLenum buffer) { glDrawBuffers(1, &buffer); }

// No texture swizzle in WebGL. The renderer swizzles one kind of texture, single-channel coverage
// read as (1, 1, 1, r); such a texture is stored as that RGBA instead, converted on upload.
inline std::vector<GLuint>& CoverageTextures() {
    static std::vector<GLuint> textures;
    return textures;
}

inline bool BoundIsCoverage() {
    GLint bound = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    auto& t = CoverageTextures();
    return std::find(t.begin(), t.end(), GLuint(bound)) != t.end();
}

constexpr GLenum kSwizzleRgba = 0x8E46;  // GL_TEXTURE_SWIZZLE_RGBA

inline void TexParameteriv(GLenum target, GLenum name, const GLint* values) {
    if (name != kSwizzleRgba) {
        glTexParameteriv(target, name, values);
        return;
    }
    if (values[0] == GL_ONE && values[1] == GL_ONE && values[2] == GL_ONE && values[3] == GL_RED) {
        GLint bound = 0;
        glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
        CoverageTextures().push_back(GLuint(bound));
    }
}

inline void TexImage2D(GLenum target, GLint level, GLint internalFormat, GLsizei width, GLsizei height,
                       GLint border, GLenum format, GLenum type, const void* pixels) {
    if (format == GL_RED && type == GL_UNSIGNED_BYTE && BoundIsCoverage()) {
        std::vector<uint8_t> rgba(size_t(width) * size_t(height) * 4, 255);
        const auto* r = static_cast<const uint8_t*>(pixels);
        if (r)
            for (size_t i = 0, n = size_t(width) * size_t(height); i < n; ++i) rgba[i * 4 + 3] = r[i];
        GLint align = 4;
        glGetIntegerv(GL_UNPACK_ALIGNMENT, &align);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
        glTexImage2D(target, level, GL_RGBA8, width, height, border, GL_RGBA, GL_UNSIGNED_BYTE,
                     r ? rgba.data() : nullptr);
        glPixelStorei(GL_UNPACK_ALIGNMENT, align);
        return;
    }
    // ES pairs a 24-bit depth texture with unsigned ints only; desktop GL converts from floats.
    if (internalFormat == GL_DEPTH_COMPONENT24 && type == GL_FLOAT) type = GL_UNSIGNED_INT;
    glTexImage2D(target, level, internalFormat, width, height, border, format, type, pixels);
}

}  // namespace engine::webgl

#define GL_TEXTURE_SWIZZLE_RGBA engine::webgl::kSwizzleRgba
#define glDrawBuffer engine::webgl::DrawBuffer
#define glTexParameteriv engine::webgl::TexParameteriv
#define glTexImage2D engine::webgl::TexImage2D
