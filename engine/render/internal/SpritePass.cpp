// SpritePass: ribbon and billboard geometry, and their draw after a camera's meshes.
#include "engine/render/internal/SpritePass.h"

#include <algorithm>
#include <cmath>

#include "engine/render/ShaderSources.h"
#include "engine/render/internal/MeshPass.h"

namespace engine::render_internal {

// Turns ribbons and billboards into world-space triangles on the CPU and draws them in one pass
// over a shared vertex buffer. Each add call that yields geometry appends its vertices and one
// batch recording their range, texture and blend mode; Draw uploads all vertices once and replays
// the batches in queue order. The geometry faces the camera given when it was queued, so Draw
// needs the same view, and Clear has to run before another camera's sprites are queued.
bool SpritePass::Init(std::string* error) {
    shader = Shader::Compile("sprite", shaders::kSpriteVertex,
                             WithGradeFunctions(shaders::kSpriteFragment).c_str(), error);
    if (!shader) return false;
    glGenVertexArrays(1, &vao);
    glGenBuffers(1, &vbo);
    glBindVertexArray(vao);
    glBindBuffer(GL_ARRAY_BUFFER, vbo);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(SpriteVertex), reinterpret_cast<void*>(0));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(SpriteVertex), reinterpret_cast<void*>(12));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(SpriteVertex), reinterpret_cast<void*>(20));
    glBindVertexArray(0);
    return true;
}

void SpritePass::Destroy() {
    if (vbo) glDeleteBuffers(1, &vbo);
    if (vao) glDeleteVertexArrays(1, &vao);
    vbo = vao = 0;
}

// Builds one quad per segment, with neighbouring quads sharing the edge at their common point so
// that bends leave no gap. Fewer than two points, or points that all coincide, queue nothing; the
// length check also protects the division by total.
void SpritePass::AddLines(std::span<const LinePoint> points, int textureId, const FrameView& view) {
    if (points.size() < 2) return;
    size_t n = points.size();
    float total = 0;
    for (size_t i = 1; i < n; ++i) total += Vector3::Distance(points[i - 1].position, points[i].position);
    if (total <= 0) return;
    size_t first = vertices.size();
    Vector3 prevSide = view.cameraUp;
    float along = 0;
    struct Edge {
        Vector3 left, right;
        float u;
    };
    Edge prev{};
    for (size_t i = 0; i < n; ++i) {
        const LinePoint& p = points[i];
        if (i > 0) along += Vector3::Distance(points[i - 1].position, p.position);
        // Direction between the two neighbours, which smooths corners; the first and last points
        // use their single neighbour.
        Vector3 tangent =
            (points[std::min(i + 1, n - 1)].position - points[i > 0 ? i - 1 : 0].position).normalized();
        // An orthographic camera sees all points from the same direction, so its position plays no
        // part.
        Vector3 toCamera =
            view.orthographic ? -view.cameraForward : (view.cameraPos - p.position).normalized();
        Vector3 side = Vector3::Cross(tangent, toCamera).normalized();
        // Seen end-on the ribbon has no width direction; keep the last one rather than collapse.
        if (side == Vector3::zero()) side = prevSide;
        prevSide = side;
        Vector3 half = side * (p.width * 0.5f);
        // The texture runs once along the whole ribbon by length: points at 0, 1 and 4 get u = 0,
        // 0.25 and 1.
        Edge e{p.position - half, p.position + half, along / total};
        if (i > 0) {
            const Color& c0 = points[i - 1].color;
            const Color& c1 = p.color;
            SpriteVertex a{prev.left.x, prev.left.y, prev.left.z, prev.u, 0, c0.r, c0.g, c0.b, c0.a};
            SpriteVertex b{prev.right.x, prev.right.y, prev.right.z, prev.u, 1, c0.r, c0.g, c0.b, c0.a};
            SpriteVertex c{e.right.x, e.right.y, e.right.z, e.u, 1, c1.r, c1.g, c1.b, c1.a};
            SpriteVertex d{e.left.x, e.left.y, e.left.z, e.u, 0, c1.r, c1.g, c1.b, c1.a};
            // Two triangles per segment, so three points give 12 vertices.
            for (const SpriteVertex& v : {a, b, c, a, c, d}) vertices.push_back(v);
        }
        prev = e;
    }
    batches.push_back(SpriteBatch{first, vertices.size() - first, textureId, false});
}

// Sorting is confined to this call's billboards; batches are not sorted against each other, so the
// order of calls decides how they overlap.
void SpritePass::AddBillboards(std::span<const Billboard> billboards, int textureId, bool additive,
                               const FrameView& view) {
    if (billboards.empty()) return;
    order.resize(billboards.size());
    for (uint32_t i = 0; i < order.size(); ++i) order[i] = i;
    if (!additive) {
        // Far to near so alpha blending composes correctly.
        std::stable_sort(order.begin(), order.end(), [&](uint32_t a, uint32_t b) {
            // Compares depth along the view direction rather than distance. Equal depths keep the
            // caller's order, which avoids flicker.
            return Vector3::Dot(billboards[a].position - view.cameraPos, view.cameraForward) >
                   Vector3::Dot(billboards[b].position - view.cameraPos, view.cameraForward);
        });
    }
    size_t first = vertices.size();
    for (uint32_t idx : order) {
        const Billboard& b = billboards[idx];
        // Rotation is in degrees and turns the quad within the camera plane. At 90 degrees r
        // points along the camera's up and u along its left.
        float rad = b.rotation * 0.017453292519943295f;
        float cs = std::cos(rad), sn = std::sin(rad), h = b.size * 0.5f;
        Vector3 r = (view.cameraRight * cs + view.cameraUp * sn) * h;
        Vector3 u = (view.cameraUp * cs - view.cameraRight * sn) * h;
        Vector3 p0 = b.position - r - u, p1 = b.position + r - u, p2 = b.position + r + u,
                p3 = b.position - r + u;
        const Color& c = b.color;
        SpriteVertex v0{p0.x, p0.y, p0.z, 0, 0, c.r, c.g, c.b, c.a},
            v1{p1.x, p1.y, p1.z, 1, 0, c.r, c.g, c.b, c.a}, v2{p2.x, p2.y, p2.z, 1, 1, c.r, c.g, c.b, c.a},
            v3{p3.x, p3.y, p3.z, 0, 1, c.r, c.g, c.b, c.a};
        for (const SpriteVertex& v : {v0, v1, v2, v0, v2, v3}) vertices.push_back(v);
    }
    batches.push_back(SpriteBatch{first, vertices.size() - first, textureId, additive});
}

// Leaves the queued geometry in place. Blending stays enabled afterwards, while depth writes and
// culling are turned back on.
void SpritePass::Draw(const LightingParams& lighting, FrameView& view, const GpuResources& resources) {
    if (batches.empty()) return;
    GpuResources::UploadStream(vbo, capacity, vertices.data(), vertices.size() * sizeof(SpriteVertex));
    shader->Use();
    shader->Set("uViewProj", view.viewProj);
    shader->Set("uTexture", 0);
    shader->Set("uCameraPos", view.cameraPos);
    SetFog(*shader, lighting.fog);
    view.SetGrade(*shader);
    glBindVertexArray(vao);
    glEnable(GL_BLEND);
    // Ribbon winding depends on the path's direction on screen, so culling could drop visible
    // quads.
    glDisable(GL_CULL_FACE);
    // Sprites must not write depth, or a transparent one would hide what is drawn behind it later.
    glDepthMask(GL_FALSE);
    glActiveTexture(GL_TEXTURE0);
    for (const SpriteBatch& b : batches) {
        shader->Set("uAdditive", b.additive ? 1 : 0);
        // Colour is weighted by source alpha, but alpha itself is added at full weight: 0.5 over
        // an empty target stores 0.5, not 0.25. The additive mode ignores source alpha in the
        // blend itself.
        if (b.additive)
            glBlendFunc(GL_ONE, GL_ONE);
        else
            glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        glBindTexture(GL_TEXTURE_2D, resources.TextureName(b.texture));
        glDrawArrays(GL_TRIANGLES, GLint(b.first), GLsizei(b.count));
        ++view.stats.drawCalls;
        view.stats.triangles += int(b.count / 3);
    }
    glDepthMask(GL_TRUE);
    glEnable(GL_CULL_FACE);
}

// Both lists go together because the batches index into the vertices. Their storage is kept for
// the next camera.
void SpritePass::Clear() {
    vertices.clear();
    batches.clear();
}

}  // namespace engine::render_internal
