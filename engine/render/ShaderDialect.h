// ShaderDialect: the renderer's programs are written once, in GLSL 330 core; a WebGL 2 context
// takes GLSL ES 3.00. The two differ, for these programs, only in the version line and in ES
// wanting default precisions, so the source is rewritten at load time instead of kept twice.
#pragma once

#include <string>
#include <string_view>

namespace engine {

enum class ShaderDialect { Glsl330, GlslEs300 };

// The dialect of the context this build draws with (GlslEs300 in a browser).
ShaderDialect PlatformShaderDialect();

// `source` for `dialect`: for GlslEs300 its leading "#version 330 core" (or "#version 330") line
// becomes "#version 300 es" followed by high-precision defaults for floats, ints and the sampler
// types the programs use. A source without that version line is returned unchanged (the
// compiler then names the problem), as is everything for Glsl330.
std::string ShaderSourceFor(ShaderDialect dialect, std::string_view source);

}  // namespace engine
