// ShaderSources: the GLSL 330 core programs of the Renderer (internal to engine/render).
#pragma once

namespace engine::shaders {

// Vertex attribute slots shared by the mesh and outline programs.
enum Attribute : unsigned {
    kPosition = 0,
    kNormal = 1,
    kUv = 2,
    kColor = 3,
    kModel0 = 4,  // 4..7: the model matrix columns (per instance)
    kInstanceColor = 8,
    kInstanceEmission = 9,  // the outline program reads its width from .x
    kSmoothNormal = 10,
};

// Without its version line: the Renderer puts it and "#define SHADOWS" first.
inline constexpr const char* kMeshVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColor;
layout(location = 4) in mat4 iModel;
layout(location = 8) in vec4 iColor;
layout(location = 9) in vec4 iEmission;
uniform mat4 uViewProj;
out vec3 vWorld;
out vec3 vNormal;
out vec2 vUv;
out vec4 vColor;
flat out vec3 vEmission;  // one value per instance: nothing to interpolate
#ifdef SHADOWS
uniform mat4 uShadowMatrix;  // world to shadow-map [0,1] coordinates
uniform vec4 uShadowParams;  // strength, fade start, fade end, one texel in metres
uniform vec3 uLightDir;
out vec3 vShadow;  // where the lookup lands: affine in the position, so set per vertex
#endif
void main() {
    vec4 world = iModel * vec4(aPosition, 1.0);
    vWorld = world.xyz;
    // Inverse-transpose of the 3x3 part up to scale: the cofactor matrix (keeps normals right
    // under non-uniform scale); the determinant's sign keeps them outward when mirrored.
    vec3 c0 = iModel[0].xyz, c1 = iModel[1].xyz, c2 = iModel[2].xyz;
    mat3 cofactor = mat3(cross(c1, c2), cross(c2, c0), cross(c0, c1));
    vNormal = cofactor * aNormal * sign(dot(c0, cross(c1, c2)));
    vUv = aUv;
    vColor = aColor * iColor;
    vEmission = iEmission.rgb;
#ifdef SHADOWS
    // Push the lookup off the surface, more at grazing light, to keep acne away.
    vec3 sn = normalize(vNormal);
    vec3 offsetWorld = world.xyz + sn * uShadowParams.w * (2.0 - max(dot(sn, -uLightDir), 0.0));
    vShadow = (uShadowMatrix * vec4(offsetWorld, 1.0)).xyz;
#endif
    gl_Position = uViewProj * world;
}
)";

// Colour grading and vignette folded into the 3D passes, for frames whose final pass would do
// nothing else: the same formulas as the final pass (kCompositeFragment). Grading is affine
// (M c + b), so grading each source before alpha blending equals grading the blend; an additive
// source takes the linear part only (its offset b is already in what it is added to).
inline constexpr const char* kGradeFunctions = R"(
uniform vec4 uGradeA;      // exposure, contrast, saturation, weight (0: leaves colours as they are)
uniform vec4 uGradeB;      // tint rgb, vignette
uniform vec2 uTargetSize;  // pixels of the whole target, for the vignette
uniform float uOutputScale;  // what the target stores per unit of colour (below 1: room above 1.0)
vec3 Graded(vec3 c, bool additive) {
    vec3 g = c * uGradeA.x;
    g = (g - 0.5) * uGradeA.y + 0.5;
    float luma = dot(g, vec3(0.2126, 0.7152, 0.0722));
    g = mix(vec3(luma), g, uGradeA.z) * uGradeB.rgb;
    if (additive) g -= uGradeB.rgb * (0.5 - 0.5 * uGradeA.y);
    vec2 d = gl_FragCoord.xy / uTargetSize - 0.5;
    g *= 1.0 - uGradeB.a * smoothstep(0.2, 0.75, length(d) * 1.4142);
    return mix(c, g, uGradeA.w) * uOutputScale;
}
)";

// Compiled in variants: the Renderer puts "#define LIT", "TEXTURED", "SHADOWS" (in both stages; with
// "SOFT_SHADOWS" for the wider filter), "POINT_LIGHTS" and "GRADE" (kGradeFunctions before this)
// lines after the version line for what a batch needs. A software rasteriser runs both sides of
// every branch, so work a batch cannot use is left out of its program rather than skipped at run time.
inline constexpr const char* kMeshFragment = R"(
in vec3 vWorld;
in vec3 vNormal;
in vec2 vUv;
in vec4 vColor;
flat in vec3 vEmission;
#ifdef SHADOWS
in vec3 vShadow;
#endif
uniform sampler2D uTexture;
uniform int uBlend;  // 0 opaque, 1 alpha, 2 additive
uniform vec3 uCameraPos;
uniform vec3 uLightDir;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform float uSpecular;
uniform float uShininess;
uniform int uPointCount;
uniform vec4 uPointPosRange[4];
uniform vec3 uPointColor[4];
uniform vec4 uFog;  // start, end, enabled
uniform vec3 uFogColor;
uniform sampler2DShadow uShadowMap;
uniform vec4 uShadowParams;  // strength, fade start, fade end, one texel in metres
uniform float uShadowTexel;  // one texel in map coordinates
#ifndef GRADE
uniform float uOutputScale;  // as in kGradeFunctions
#endif
out vec4 outColor;

#ifdef SHADOWS
// Fraction of the sun that reaches this point: 4 hardware-filtered taps (a 3x3 texel tent), or
// one (a 2x2 texel box) when the quality level asks for the cheaper filter.
float SunVisibility(float dist) {
    if (dist >= uShadowParams.z) return 1.0;
    vec3 c = vShadow;
    if (c.x <= 0.0 || c.x >= 1.0 || c.y <= 0.0 || c.y >= 1.0 || c.z >= 1.0) return 1.0;
#ifdef SOFT_SHADOWS
    float t = uShadowTexel * 0.5;
    float lit = texture(uShadowMap, vec3(c.xy + vec2(-t, -t), c.z)) + texture(uShadowMap, vec3(c.xy + vec2(t, -t), c.z))
              + texture(uShadowMap, vec3(c.xy + vec2(-t, t), c.z)) + texture(uShadowMap, vec3(c.xy + vec2(t, t), c.z));
    float shade = 1.0 - lit * 0.25;
#else
    float shade = 1.0 - texture(uShadowMap, c.xyz);
#endif
    // Fade out over the last part of the covered distance instead of ending in a hard line.
    shade *= 1.0 - clamp((dist - uShadowParams.y) / max(uShadowParams.z - uShadowParams.y, 1e-3), 0.0, 1.0);
    return 1.0 - shade * uShadowParams.x;
}
#endif

void main() {
#ifdef TEXTURED
    vec4 base = texture(uTexture, vUv) * vColor;
#else
    vec4 base = vColor;
#endif
    vec3 rgb = base.rgb;
    vec3 toCamera = uCameraPos - vWorld;
    float dist = length(toCamera);
#ifdef LIT
    vec3 n = normalize(vNormal);
    if (!gl_FrontFacing) n = -n;
    vec3 toLight = -uLightDir;
    float ndl = max(dot(n, toLight), 0.0);
#ifdef SHADOWS
    float sun = ndl > 0.0 ? SunVisibility(dist) : 1.0;
#else
    float sun = 1.0;
#endif
    vec3 light = uAmbient + uLightColor * ndl * sun;
    vec3 toEye = toCamera / max(dist, 1e-6);
    float highlight = ndl > 0.0 ? pow(max(dot(n, normalize(toLight + toEye)), 0.0), uShininess) * uSpecular : 0.0;
#ifdef POINT_LIGHTS
    for (int i = 0; i < uPointCount; ++i) {
        vec3 d = uPointPosRange[i].xyz - vWorld;
        float pd = length(d);
        float att = clamp(1.0 - pd / uPointPosRange[i].w, 0.0, 1.0);
        light += uPointColor[i] * max(dot(n, d / max(pd, 1e-4)), 0.0) * att * att;
    }
#endif
    rgb = rgb * light + uLightColor * highlight * sun;
#endif
    rgb += vEmission;
    float fog = 0.0;
    if (uFog.z > 0.5) fog = clamp((dist - uFog.x) / max(uFog.y - uFog.x, 1e-4), 0.0, 1.0);
    if (uBlend == 2) {
        rgb = rgb * base.a * (1.0 - fog);
#ifdef GRADE
        rgb = Graded(rgb, true);
#else
        rgb *= uOutputScale;
#endif
        outColor = vec4(rgb, 1.0);
    } else {
        rgb = mix(rgb, uFogColor, fog);
#ifdef GRADE
        rgb = Graded(rgb, false);
#else
        rgb *= uOutputScale;
#endif
        outColor = vec4(rgb, uBlend == 1 ? base.a : 1.0);
    }
}
)";

inline constexpr const char* kOutlineVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 4) in mat4 iModel;
layout(location = 8) in vec4 iColor;
layout(location = 9) in vec4 iParams;
layout(location = 10) in vec3 aSmoothNormal;
uniform mat4 uViewProj;
uniform vec2 uViewport;
// The unlit mesh program's inputs, for the fragment program's unused branch (any values but
// constants or copies of another output, which the linker would fold away).
out vec3 vWorld;
out vec4 vColor;
flat out vec3 vEmission;
void main() {
    vec4 world = iModel * vec4(aPosition, 1.0);
    vWorld = world.xyz;
    vEmission = iParams.xyz;
    vec4 clip = uViewProj * world;
    vec4 clipNormal = uViewProj * vec4(mat3(iModel) * aSmoothNormal, 0.0);
    // Push out along the normal's screen direction by a fixed number of pixels.
    vec2 dir = clipNormal.xy * uViewport;
    float len = length(dir);
    if (len > 1e-6) dir /= len;
    clip.xy += dir * iParams.x * 2.0 / uViewport * clip.w;
    vColor = iColor;
    gl_Position = clip;
}
)";

// Reads the unlit mesh program's inputs in a branch no pixel takes (the output scale is positive),
// which makes llvmpipe reuse that program's triangle set-up function instead of building one more
// in the first frame (~4 ms, never cached across processes). Without its version line; "GRADE"
// (kGradeFunctions before this) as the frame's mesh programs have it.
inline constexpr const char* kOutlineFragment = R"(
#ifndef GRADE
uniform float uOutputScale;  // as in kGradeFunctions
#endif
in vec3 vWorld;
in vec4 vColor;
flat in vec3 vEmission;
out vec4 outColor;
void main() {
#ifdef GRADE
    vec4 c = vec4(Graded(vColor.rgb, false), 1.0);
#else
    vec4 c = vec4(vColor.rgb * uOutputScale, 1.0);  // what Graded gives at weight 0
#endif
    outColor = uOutputScale < 0.0 ? vec4(vWorld + vEmission, vColor.a) : c;
}
)";

// Depth only, from the sun, for the shadow map.
inline constexpr const char* kShadowVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 4) in mat4 iModel;
uniform mat4 uLightViewProj;
void main() { gl_Position = uLightViewProj * (iModel * vec4(aPosition, 1.0)); }
)";

inline constexpr const char* kShadowFragment = R"(#version 330 core
void main() {}
)";

// Ribbons and billboards: vertices already in world space, expanded on the CPU.
inline constexpr const char* kSpriteVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProj;
out vec2 vUv;
out vec4 vColor;
out vec3 vWorld;
void main() {
    vUv = aUv;
    vColor = aColor;
    vWorld = aPosition;
    gl_Position = uViewProj * vec4(aPosition, 1.0);
}
)";

inline constexpr const char* kSpriteFragment = R"(#version 330 core
in vec2 vUv;
in vec4 vColor;
in vec3 vWorld;
uniform sampler2D uTexture;
uniform int uAdditive;
uniform vec3 uCameraPos;
uniform vec4 uFog;
uniform vec3 uFogColor;
out vec4 outColor;
void main() {
    vec4 c = texture(uTexture, vUv) * vColor;
    float fog = 0.0;
    if (uFog.z > 0.5) fog = clamp((length(uCameraPos - vWorld) - uFog.x) / max(uFog.y - uFog.x, 1e-4), 0.0, 1.0);
    if (uAdditive == 1) outColor = vec4(Graded(c.rgb * c.a * (1.0 - fog), true), 1.0);
    else outColor = vec4(Graded(mix(c.rgb, uFogColor, fog), false), c.a);
}
)";

// 2D layer: pixel positions mapped by an orthographic matrix.
inline constexpr const char* k2DVertex = R"(#version 330 core
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform mat4 uProjection;
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = aUv;
    vColor = aColor;
    gl_Position = uProjection * vec4(aPosition, 0.0, 1.0);
}
)";

inline constexpr const char* k2DFragment = R"(#version 330 core
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
out vec4 outColor;
void main() { outColor = texture(uTexture, vUv) * vColor; }
)";

// Full-screen triangle from gl_VertexID (no vertex buffer).
inline constexpr const char* kFullscreenVertex = R"(#version 330 core
out vec2 vUv;
void main() {
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
    vUv = p;
    gl_Position = vec4(p * 2.0 - 1.0, 0.0, 1.0);
}
)";

// The finished frame copied into the window at an offset (bars beside a narrow frame): an exact
// texel copy. A blit would do the same, but the driver's blit shaders are built anew in every
// process (a software rasteriser cannot keep them), which cost the first frame tens of ms.
// The select never picks black (the viewport starts at uOrigin). llvmpipe builds a triangle set-up
// function per kind of fragment program it meets, never cached across processes (~4 ms each); with
// the select this program is of the sky's kind and reuses its function instead of building another.
inline constexpr const char* kPresentFragment = R"(#version 330 core
uniform sampler2D uFrame;
uniform ivec2 uOrigin;  // where the frame's first pixel lands in the window
out vec4 outColor;
void main() {
    ivec2 texel = ivec2(gl_FragCoord.xy) - uOrigin;
    outColor = texel.x >= 0 ? texelFetch(uFrame, texel, 0) : vec4(0.0, 0.0, 0.0, 1.0);
}
)";

// The sky's full-screen triangle at the far plane: drawn after the opaque meshes with the depth
// test on, it shades only the pixels nothing covers.
inline constexpr const char* kSkyVertex = R"(#version 330 core
void main() {
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
    gl_Position = vec4(p * 2.0 - 1.0, 1.0, 1.0);
}
)";

inline constexpr const char* kSkyFragment = R"(#version 330 core
uniform mat4 uInvViewProj;
uniform vec3 uCameraPos;
uniform vec3 uTop;
uniform vec3 uHorizon;
uniform vec3 uBottom;
uniform vec4 uViewport;  // x, y, width, height of the camera in target pixels
uniform int uOrthographic;
uniform vec3 uForward;
uniform vec3 uSunDir;
uniform float uSunCos;  // cosine of the disc's angular radius; 1 = no disc
uniform vec3 uSunColor;
uniform float uClouds;  // 0 = none
uniform vec3 uCloudColor;
uniform float uRotation;  // radians about +y
out vec4 outColor;
float Hash(vec2 p) { return fract(sin(dot(p, vec2(127.1, 311.7))) * 43758.5453); }
float Noise(vec2 p) {
    vec2 i = floor(p), f = fract(p);
    vec2 u = f * f * (3.0 - 2.0 * f);
    return mix(mix(Hash(i), Hash(i + vec2(1, 0)), u.x), mix(Hash(i + vec2(0, 1)), Hash(i + vec2(1, 1)), u.x), u.y);
}
void main() {
    // vUv spans the whole target; re-express the pixel in the camera's own viewport.
    vec2 ndc = (gl_FragCoord.xy - uViewport.xy) / uViewport.zw * 2.0 - 1.0;
    vec4 p = uInvViewProj * vec4(ndc, 1.0, 1.0);
    vec3 dir = uOrthographic == 1 ? uForward : normalize(p.xyz / p.w - uCameraPos);
    float h = dir.y;
    vec3 c = h >= 0.0 ? mix(uHorizon, uTop, pow(h, 0.6)) : mix(uHorizon, uBottom, pow(-h, 0.6));
    if (uSunCos < 1.0) {
        float d = dot(dir, uSunDir);
        float edge = (1.0 - uSunCos) * 0.15;
        c += uSunColor * pow(max(d, 0.0), 64.0) * 0.35;  // glow around the disc
        c = mix(c, uSunColor, smoothstep(uSunCos - edge, uSunCos + edge, d));
    }
    if (uClouds > 0.0 && h > 0.0) {
        // Clouds on a flat layer overhead: view rays meet it at dir.xz / dir.y.
        float s = sin(uRotation), k = cos(uRotation);
        vec2 q = dir.xz / max(h, 0.05);
        q = vec2(k * q.x - s * q.y, s * q.x + k * q.y) * 0.6;
        float n = Noise(q) * 0.5 + Noise(q * 2.03 + 7.1) * 0.3 + Noise(q * 4.1 + 3.7) * 0.2;
        float cover = smoothstep(1.0 - uClouds, 1.0 - uClouds + 0.2, n) * smoothstep(0.0, 0.15, h);
        c = mix(c, uCloudColor, cover * 0.9);
    }
    outColor = vec4(Graded(c, false), 1.0);
}
)";

inline constexpr const char* kBrightFragment = R"(#version 330 core
in vec2 vUv;
uniform sampler2D uScene;
uniform vec2 uTexel;  // one source texel
uniform float uThreshold;
uniform float uSceneScale;  // colour per unit the scene target stores
out vec4 outColor;
void main() {
    // Four bilinear taps cover the 4x4 source block of this quarter-size texel.
    vec3 c = texture(uScene, vUv + uTexel * vec2(-1.0, -1.0)).rgb + texture(uScene, vUv + uTexel * vec2(1.0, -1.0)).rgb
           + texture(uScene, vUv + uTexel * vec2(-1.0, 1.0)).rgb + texture(uScene, vUv + uTexel * vec2(1.0, 1.0)).rgb;
    c *= 0.25 * uSceneScale;
    float luma = dot(c, vec3(0.2126, 0.7152, 0.0722));
    outColor = vec4(c * (max(luma - uThreshold, 0.0) / max(luma, 1e-4)), 1.0);
}
)";

inline constexpr const char* kBlurFragment = R"(#version 330 core
in vec2 vUv;
uniform sampler2D uSource;
uniform vec2 uStep;  // texel size along the blur direction
out vec4 outColor;
void main() {
    // 9-tap Gaussian folded into 5 bilinear fetches.
    vec3 c = texture(uSource, vUv).rgb * 0.2270270270;
    c += texture(uSource, vUv + uStep * 1.3846153846).rgb * 0.3162162162;
    c += texture(uSource, vUv - uStep * 1.3846153846).rgb * 0.3162162162;
    c += texture(uSource, vUv + uStep * 3.2307692308).rgb * 0.0702702703;
    c += texture(uSource, vUv - uStep * 3.2307692308).rgb * 0.0702702703;
    outColor = vec4(c, 1.0);
}
)";

// Variants: "#define BLOOM" adds the glow; "#define EDGE_SMOOTHING" softens stair-stepped edges
// along their direction, judged by luma in a 3x3 neighbourhood (a fast approximate
// anti-aliasing, far cheaper than multisampling on a software rasteriser).
inline constexpr const char* kCompositeFragment = R"(
in vec2 vUv;
uniform sampler2D uScene;
uniform sampler2D uBloom;
uniform float uBloomIntensity;
uniform float uWeight;
uniform float uVignette;
uniform float uExposure;
uniform float uContrast;
uniform float uSaturation;
uniform vec3 uTint;
uniform vec2 uTexel;  // one scene pixel
uniform float uSceneScale;  // colour per unit the scene target stores
out vec4 outColor;

float Luma(vec3 c) { return dot(c, vec3(0.299, 0.587, 0.114)); }
vec3 Scene(vec2 uv) { return texture(uScene, uv).rgb * uSceneScale; }

#ifdef EDGE_SMOOTHING
vec3 SmoothedScene() {
    vec3 rgbM = Scene(vUv);
    // Diagonal taps half a pixel out: each is the bilinear mean of a 2x2 block.
    float nw = Luma(Scene(vUv + vec2(-0.5, 0.5) * uTexel));
    float ne = Luma(Scene(vUv + vec2(0.5, 0.5) * uTexel));
    float sw = Luma(Scene(vUv + vec2(-0.5, -0.5) * uTexel));
    float se = Luma(Scene(vUv + vec2(0.5, -0.5) * uTexel));
    float m = Luma(rgbM);
    float lo = min(m, min(min(nw, ne), min(sw, se)));
    float hi = max(m, max(max(nw, ne), max(sw, se)));
    // Across the luma gradient is along the edge.
    vec2 dir = vec2(-((nw + ne) - (sw + se)), (nw + sw) - (ne + se));
    float reduce = max((nw + ne + sw + se) * (0.25 / 8.0), 1.0 / 128.0);
    float scale = 1.0 / (min(abs(dir.x), abs(dir.y)) + reduce);
    dir = clamp(dir * scale, vec2(-8.0), vec2(8.0)) * uTexel;
    vec3 a = 0.5 * (Scene(vUv + dir * (1.0 / 3.0 - 0.5)) + Scene(vUv + dir * (2.0 / 3.0 - 0.5)));
    vec3 b = a * 0.5 + 0.25 * (Scene(vUv - dir * 0.5) + Scene(vUv + dir * 0.5));
    float lb = Luma(b);
    // The wide blend overshoots across a second edge: fall back to the narrow one then.
    return (lb < lo || lb > hi) ? a : b;
}
#endif

void main() {
#ifdef EDGE_SMOOTHING
    vec3 scene = SmoothedScene();
#else
    vec3 scene = Scene(vUv);
#endif
    vec3 c = scene;
#ifdef BLOOM
    c += texture(uBloom, vUv).rgb * uBloomIntensity;
#endif
    c *= uExposure;
    c = (c - 0.5) * uContrast + 0.5;
    float luma = dot(c, vec3(0.2126, 0.7152, 0.0722));
    c = mix(vec3(luma), c, uSaturation) * uTint;
    vec2 d = vUv - 0.5;
    c *= 1.0 - uVignette * smoothstep(0.2, 0.75, length(d) * 1.4142);
    outColor = vec4(clamp(mix(scene, c, uWeight), 0.0, 1.0), 1.0);
}
)";

}  // namespace engine::shaders
