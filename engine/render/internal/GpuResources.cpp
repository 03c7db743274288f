// GpuResources: mesh upload (with the welded normals outlines need), textures, instance data.
#include "engine/render/internal/GpuResources.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <string>
#include <unordered_map>

#include "engine/core/Log.h"
#include "engine/render/ShaderSources.h"

namespace engine::render_internal {

namespace {

// Vertex layout of uploaded meshes: the MeshData vertex plus the welded normal the outline uses.
struct GpuVertex {
    // Fifteen tightly packed floats make a 60-byte stride. UploadMesh passes each member's offset
    // to glVertexAttribPointer, so a member added here also needs its own attrib call there.
    float position[3], normal[3], uv[2], color[4], smooth[3];
};

}  // namespace

// Builds the objects the other methods count on: the one-pixel white texture that TextureName
// falls back to, the shared instance buffer, and a vertex array with no attributes. Needs a
// current GL context, as do the other methods that touch GL.
void GpuResources::Init() {
    const uint8_t white[4] = {255, 255, 255, 255};
    glGenTextures(1, &whiteTexture);
    glBindTexture(GL_TEXTURE_2D, whiteTexture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
    // The default minifying filter expects mipmaps, and a texture without them would be incomplete
    // and sample as black, so a filter that reads only level 0 is set.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glGenBuffers(1, &instanceVbo);
    glGenVertexArrays(1, &emptyVao);
}

// Entries emptied by DestroyMesh and DestroyTexture have name 0 and are skipped here. Clearing the
// tables makes ids handed out earlier resolve to nothing in MeshOf and TextureOf.
void GpuResources::Destroy() {
    for (GpuMesh& m : meshes) {
        if (!m.vao) continue;
        glDeleteVertexArrays(1, &m.vao);
        glDeleteBuffers(1, &m.vbo);
        glDeleteBuffers(1, &m.ebo);
    }
    for (GpuTexture& t : textures)
        if (t.name) glDeleteTextures(1, &t.name);
    if (whiteTexture) glDeleteTextures(1, &whiteTexture);
    if (instanceVbo) glDeleteBuffers(1, &instanceVbo);
    if (emptyVao) glDeleteVertexArrays(1, &emptyVao);
    meshes.clear();
    textures.clear();
}

// Checks the indices, welds normals by position, interleaves the vertices into GpuVertex, then
// records buffers and attribute layout in a new vertex array. Returns the table position plus one,
// or 0 for empty or invalid data, before any GL object exists.
uint32_t GpuResources::UploadMesh(const MeshData& data) {
    if (data.vertices.empty() || data.indices.empty()) return 0;
    for (uint32_t index : data.indices)
        if (index >= data.vertices.size()) {
            Log::Error("UploadMesh: index " + std::to_string(index) + " is past the " +
                       std::to_string(data.vertices.size()) + " vertices; mesh not uploaded");
            return 0;
        }
    // Welded normals: vertices sharing a position get the average of their normals, so the outline
    // hull stays closed across hard edges. Each position's sum adds its normals in vertex order.
    struct KeyHash {
        // Mixes the three cell numbers one after another, so swapped coordinates give different
        // hashes. Multiplying carries bits only upwards, so the final shift folds high bits back
        // into the low ones that pick a bucket.
        size_t operator()(const std::array<long, 3>& k) const {
            uint64_t h = 0xcbf29ce484222325ull;
            for (long c : k) h = (h ^ uint64_t(c)) * 0x100000001b3ull;
            return size_t(h ^ (h >> 29));
        }
    };
    const size_t n = data.vertices.size();
    std::unordered_map<std::array<long, 3>, uint32_t, KeyHash> slotOf;
    // At worst each vertex has a position of its own; reserving for that avoids rehashing during
    // the loop.
    slotOf.reserve(n);
    std::vector<Vector3> sums;
    std::vector<uint32_t> slots(n);
    for (size_t i = 0; i < n; ++i) {
        const Vector3& p = data.vertices[i].position;
        // Positions are compared on a grid of 1/10000 unit, so tiny float differences still weld:
        // 0.12341 and 0.12344 scale to 1234.1 and 1234.4 and both round to 1234. Rounding to
        // integers also makes 0 and -0 the same key.
        std::array<long, 3> key{std::lround(p.x * 1e4f), std::lround(p.y * 1e4f), std::lround(p.z * 1e4f)};
        // The candidate slot is the current length of sums. A known key keeps its old slot and
        // fresh is false, so sums grows only for new positions and the slots stay dense.
        auto [it, fresh] = slotOf.try_emplace(key, uint32_t(sums.size()));
        if (fresh) sums.push_back(Vector3{});
        sums[it->second] += data.vertices[i].normal;
        slots[i] = it->second;
    }
    std::vector<GpuVertex> gpu(n);
    for (size_t i = 0; i < n; ++i) {
        const Vertex& v = data.vertices[i];
        Vector3 smooth = sums[slots[i]].normalized();
        // Opposite normals can cancel, as when the two faces of a thin plate share positions:
        // (0,0,1) plus (0,0,-1) is zero and has no direction. The vertex then keeps its own
        // normal.
        if (smooth == Vector3::zero()) smooth = v.normal;
        gpu[i] = GpuVertex{{v.position.x, v.position.y, v.position.z},
                           {v.normal.x, v.normal.y, v.normal.z},
                           {v.uv.x, v.uv.y},
                           {v.color.r, v.color.g, v.color.b, v.color.a},
                           {smooth.x, smooth.y, smooth.z}};
    }
    GpuMesh m;
    Vector3 lo, hi;
    data.Bounds(lo, hi);
    // The sphere is centred midway between the two bounds corners, and its radius is the distance
    // to the farthest vertex, which can be less than half the box diagonal.
    m.boundsCentre = (lo + hi) * 0.5f;
    for (const Vertex& v : data.vertices)
        m.boundsRadius = std::max(m.boundsRadius, Vector3::Distance(v.position, m.boundsCentre));
    glGenVertexArrays(1, &m.vao);
    glGenBuffers(1, &m.vbo);
    glGenBuffers(1, &m.ebo);
    // The vertex array must be bound first: it records the element buffer binding and the
    // attribute pointers set below. Unbinding it at the end keeps later buffer binds from changing
    // this mesh.
    glBindVertexArray(m.vao);
    glBindBuffer(GL_ARRAY_BUFFER, m.vbo);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(gpu.size() * sizeof(GpuVertex)), gpu.data(), GL_STATIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.ebo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(data.indices.size() * sizeof(uint32_t)),
                 data.indices.data(), GL_STATIC_DRAW);
    // glVertexAttribPointer captures the buffer bound to GL_ARRAY_BUFFER at the time of the call,
    // so these calls must follow the bind of m.vbo. The pointer argument is a byte offset into
    // that buffer.
    auto attrib = [](unsigned slot, int size, size_t offset) {
        glEnableVertexAttribArray(slot);
        glVertexAttribPointer(slot, size, GL_FLOAT, GL_FALSE, sizeof(GpuVertex),
                              reinterpret_cast<void*>(offset));
    };
    attrib(shaders::kPosition, 3, offsetof(GpuVertex, position));
    attrib(shaders::kNormal, 3, offsetof(GpuVertex, normal));
    attrib(shaders::kUv, 2, offsetof(GpuVertex, uv));
    attrib(shaders::kColor, 4, offsetof(GpuVertex, color));
    attrib(shaders::kSmoothNormal, 3, offsetof(GpuVertex, smooth));
    // Divisor 1 advances the per-instance attributes once per instance instead of once per vertex.
    // It is set once here; the arrays themselves stay disabled until SetInstanceArrays turns them
    // on.
    for (unsigned a = shaders::kModel0; a <= shaders::kInstanceEmission; ++a) glVertexAttribDivisor(a, 1);
    glBindVertexArray(0);
    m.indexCount = GLsizei(data.indices.size());
    // Growing the table can move its entries, so a GpuMesh pointer obtained from MeshOf must not
    // be kept across an upload.
    meshes.push_back(m);
    return uint32_t(meshes.size());
}

// Uploads each primitive on first request and caches its id. The cached id is checked through
// MeshOf, so a primitive that was destroyed in the meantime is uploaded again under a new id.
uint32_t GpuResources::PrimitiveMesh(PrimitiveType type) {
    auto it = primitives.find(type);
    if (it != primitives.end() && MeshOf(it->second)) return it->second;
    uint32_t id = UploadMesh(MeshData::Create(type));
    primitives[type] = id;
    return id;
}

// Resets the entry to an empty one instead of erasing it, which would shift the ids of later
// meshes. Unknown or already destroyed ids do nothing.
void GpuResources::DestroyMesh(uint32_t id) {
    GpuMesh* m = MeshOf(id);
    if (!m) return;
    glDeleteVertexArrays(1, &m->vao);
    glDeleteBuffers(1, &m->vbo);
    glDeleteBuffers(1, &m->ebo);
    *m = GpuMesh{};
}

uint32_t GpuResources::DetailLevel(uint32_t id, float radius, float metresPerUnit) {
    if (metresPerUnit <= 0) return id;
    float size = radius / metresPerUnit;
    // At most eight steps, so a chain that loops back on itself still ends.
    for (int guard = 0; guard < 8; ++guard) {
        const GpuMesh* m = MeshOf(id);
        if (!m || !m->coarser || size >= m->coarserBelow || !MeshOf(m->coarser)) break;
        id = m->coarser;
    }
    return id;
}

// Expects width * height * 4 bytes of RGBA; null pixels only reserve storage with undefined
// contents. Returns the table position plus one, or 0 for an empty size.
int GpuResources::CreateTexture(int width, int height, const uint8_t* rgba, const TextureOptions& options) {
    if (width <= 0 || height <= 0) return 0;
    GpuTexture t;
    t.width = width;
    t.height = height;
    t.mipmaps = options.mipmaps;
    glGenTextures(1, &t.name);
    glBindTexture(GL_TEXTURE_2D, t.name);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    GLint mag = options.linear ? GL_LINEAR : GL_NEAREST;
    // Only the minifying filter may name mipmaps. Without them it has to be a plain filter, or the
    // texture would be incomplete.
    GLint min =
        options.mipmaps ? (options.linear ? GL_LINEAR_MIPMAP_LINEAR : GL_NEAREST_MIPMAP_NEAREST) : mag;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, min);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, mag);
    GLint wrap = options.repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    if (options.mipmaps) glGenerateMipmap(GL_TEXTURE_2D);
    textures.push_back(t);
    return int(textures.size());
}

// Overwrites the pixels in place, so rgba must match the size given at creation. Level 0 alone is
// replaced, hence the mipmaps are rebuilt for textures that have them.
void GpuResources::UpdateTexture(int id, const uint8_t* rgba) {
    const GpuTexture* t = TextureOf(id);
    if (!t) return;
    glBindTexture(GL_TEXTURE_2D, t->name);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, t->width, t->height, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    if (t->mipmaps) glGenerateMipmap(GL_TEXTURE_2D);
}

void GpuResources::DestroyTexture(int id) {
    if (!TextureOf(id)) return;
    glDeleteTextures(1, &textures[id - 1].name);
    textures[id - 1] = GpuTexture{};
    // Forgets the cached id so that SoftParticleTexture builds a new one on the next request.
    if (id == softParticle) softParticle = 0;
}

// Builds a white 64 by 64 disc once, with only alpha fading towards the rim, and returns the
// cached id afterwards.
int GpuResources::SoftParticleTexture() {
    if (softParticle) return softParticle;
    const int n = 64;
    std::vector<uint8_t> px(size_t(n) * n * 4, 255);
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            float dx = (float(x) + 0.5f) / n * 2 - 1, dy = (float(y) + 0.5f) / n * 2 - 1;
            // Falls from nearly 1 at the centre to 0 at the rim; corners lie farther out than 1
            // and clamp to 0. The smoothstep below flattens both ends: halfway out, t = 0.5 gives
            // 0.5 * 255 = 127.5, stored as 128.
            float t = std::clamp(1.0f - std::sqrt(dx * dx + dy * dy), 0.0f, 1.0f);
            px[(size_t(y) * n + x) * 4 + 3] = uint8_t(std::lround(t * t * (3 - 2 * t) * 255));
        }
    softParticle = CreateTexture(n, n, px.data(), {});
    return softParticle;
}

void GpuResources::UploadInstances() {
    if (instances.empty()) return;
    glBindBuffer(GL_ARRAY_BUFFER, instanceVbo);
    size_t bytes = instances.size() * sizeof(InstanceData);
    // At least doubles when outgrown, so slowly rising counts seldom reallocate: with room for 100
    // instances (9600 bytes), 101 need 9696 and the capacity becomes 19200.
    if (bytes > instanceCapacity) instanceCapacity = std::max(bytes, instanceCapacity * 2);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(instanceCapacity), nullptr, GL_STREAM_DRAW);  // grow or orphan
    glBufferSubData(GL_ARRAY_BUFFER, 0, GLsizeiptr(bytes), instances.data());
}

// Giving the buffer new storage before writing lets the driver keep the old block for draws still
// reading it, instead of waiting for them. The caller owns capacity and must keep one per buffer.
// The buffer stays bound to GL_ARRAY_BUFFER.
void GpuResources::UploadStream(GLuint vbo, size_t& capacity, const void* data, size_t bytes) {
    glBindBuffer(GL_ARRAY_BUFFER, vbo);
    if (bytes > capacity) capacity = std::max(bytes, capacity * 2);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(capacity), nullptr, GL_STREAM_DRAW);
    glBufferSubData(GL_ARRAY_BUFFER, 0, GLsizeiptr(bytes), data);
}

// Changes the bound vertex array, so mesh.vao must be bound before the call.
void GpuResources::SetInstanceArrays(GpuMesh& mesh, bool enabled, size_t firstInstance) {
    if (enabled) {
        glBindBuffer(GL_ARRAY_BUFFER, instanceVbo);
        // Starting at a later instance is done by moving the attribute offsets: first instance 10
        // begins at byte 960. The pointers are therefore set again on each enabled call, even when
        // the arrays are already on.
        const char* base = reinterpret_cast<const char*>(firstInstance * sizeof(InstanceData));
        for (unsigned c = 0; c < 4; ++c)
            glVertexAttribPointer(shaders::kModel0 + c, 4, GL_FLOAT, GL_FALSE, sizeof(InstanceData),
                                  base + c * 16);
        glVertexAttribPointer(shaders::kInstanceColor, 4, GL_FLOAT, GL_FALSE, sizeof(InstanceData),
                              base + offsetof(InstanceData, color));
        glVertexAttribPointer(shaders::kInstanceEmission, 4, GL_FLOAT, GL_FALSE, sizeof(InstanceData),
                              base + offsetof(InstanceData, emission));
    }
    // The flag mirrors the enable state stored in the vertex array, sparing six GL calls when
    // consecutive draws use the same path.
    if (mesh.instanceArrays == enabled) return;
    for (unsigned a = shaders::kModel0; a <= shaders::kInstanceEmission; ++a) {
        if (enabled)
            glEnableVertexAttribArray(a);
        else
            glDisableVertexAttribArray(a);
    }
    mesh.instanceArrays = enabled;
}

// The instanced path reads the buffer filled by UploadInstances and costs one draw call; the other
// reads the instances vector directly and costs one call per instance. Either way first and count
// must lie within instances.
void GpuResources::DrawInstances(GpuMesh& mesh, size_t first, size_t count, bool instanced,
                                 FrameStats& stats) {
    glBindVertexArray(mesh.vao);
    if (instanced) {
        SetInstanceArrays(mesh, true, first);
        glDrawElementsInstanced(GL_TRIANGLES, mesh.indexCount, GL_UNSIGNED_INT, nullptr, GLsizei(count));
        ++stats.drawCalls;
    } else {
        // The same shader with the per-instance inputs as constant attribute values.
        SetInstanceArrays(mesh, false, 0);
        // A disabled attribute array makes the shader read the context's current value for that
        // attribute, so setting these before each draw stands in for the instance buffer.
        for (size_t i = first; i < first + count; ++i) {
            const InstanceData& d = instances[i];
            for (unsigned c = 0; c < 4; ++c) glVertexAttrib4fv(shaders::kModel0 + c, d.model + c * 4);
            glVertexAttrib4fv(shaders::kInstanceColor, d.color);
            glVertexAttrib4fv(shaders::kInstanceEmission, d.emission);
            glDrawElements(GL_TRIANGLES, mesh.indexCount, GL_UNSIGNED_INT, nullptr);
            ++stats.drawCalls;
        }
    }
    stats.triangles += int(count) * (mesh.indexCount / 3);
}

}  // namespace engine::render_internal
