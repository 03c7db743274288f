// The version-line rewrite that turns the renderer's GLSL 330 programs into GLSL ES 3.00 for
// WebGL 2: the header replaced wherever the line sits, the body kept byte for byte, and sources
// of any other version left alone.
#include <gtest/gtest.h>

#include "engine/render/ShaderDialect.h"

namespace {

using namespace engine;

const std::string kEsHeader =
    "#version 300 es\nprecision highp float;\nprecision highp int;\nprecision highp sampler2D;\n"
    "precision highp sampler2DShadow;\nprecision highp sampler3D;\n";

TEST(ShaderDialect, RewritesTheVersionLineForWebGl) {
    const struct {
        const char* name;
        const char* source;
        std::string expect;
    } cases[] = {
        {"core profile", "#version 330 core\nvoid main() {}\n", kEsHeader + "void main() {}\n"},
        {"no profile word", "#version 330\nout vec4 c;\n", kEsHeader + "out vec4 c;\n"},
        {"leading blank line and CRLF", "\n#version 330 core\r\n#define LIT\n", kEsHeader + "#define LIT\n"},
        {"only the version line", "#version 330 core", kEsHeader},
        {"another version stays", "#version 450\nvoid main() {}\n", "#version 450\nvoid main() {}\n"},
        {"no version line stays", "void main() {}\n", "void main() {}\n"},
        {"a later version line stays", "// x\n#version 330 core\n", "// x\n#version 330 core\n"},
        {"empty", "", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ShaderSourceFor(ShaderDialect::GlslEs300, c.source), c.expect) << c.name;
        EXPECT_EQ(ShaderSourceFor(ShaderDialect::Glsl330, c.source), c.source) << c.name;
    }
}

}  // namespace
