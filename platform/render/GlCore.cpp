/*
 * Owns the GL side of drawing: shader programs, built-in shapes at several levels of detail,
 * static world geometry, cached textures and a triangle batch for sprites. Instances are uploaded
 * with UploadInstances; a culled pass then runs BeginPassList, AddToPassList, UploadPassList and
 * DrawInstances in that order. Static geometry is sorted into squares of ground when uploaded, and
 * CullStatic picks the squares that DrawStatic and DrawStaticCasters draw. Sprite triangles gather
 * between BeginBatch and Flush. Mesh draws bind vertex arrays but no program, so the caller
 * selects the shader and its uniforms first. Everything needs a current GL context.
 */
#include "platform/render/GlCore.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <map>
#include <utility>
#include <stdexcept>
#include <string>

namespace mm::render {
namespace {

// Attribute locations of the mesh shader's per-instance matrices (a mat4 takes four, a mat3 three).
constexpr GLuint kModelAttrib = 3;
// The model matrix fills locations 3 to 6, so the normal matrix starts at 7 and ends at 9. Both
// constants must agree with the layout locations written in kMeshVertex.
constexpr GLuint kNormalAttrib = 7;
// Side of the squares of ground the static casters are sorted into, metres.
constexpr float kCasterSquare = 16;

// Every mesh draw is instanced: a built-in shape with one model and normal matrix per instance, or merged
// static geometry already in world space, drawn with identity matrices. It is built with the fragment
// shader's version and defines.
const char* kMeshVertex = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in mat4 aModel;
layout(location = 7) in mat3 aNormalMat;
uniform mat4 uViewProj;
uniform vec4 uTexST;
uniform float uWorldTiling;
out vec3 vNormal;
out vec2 vUv;
out vec3 vWorld;
#ifdef SHADOWED
uniform mat4 uShadowMatrix;
uniform float uShadowOffset;  // metres the lookup moves off the surface, against shadow acne
out vec3 vShadow;             // where the point lies in the sun's map: linear over a triangle, so found here
#endif
invariant gl_Position;  // the depth pass and the colour pass must agree to the last bit
void main() {
    vec4 world = aModel * vec4(aPos, 1.0);
    vNormal = aNormalMat * aNormal;
    vWorld = world.xyz;
    if (uWorldTiling > 0.0) {
        // Laid out by world position on the face's main plane: the same size on objects of any scale.
        vec3 a = abs(vNormal);
        vec2 p = (a.y >= a.x && a.y >= a.z) ? world.xz : (a.x >= a.z ? world.zy : world.xy);
        vUv = p / uWorldTiling + uTexST.zw;
    } else {
        vUv = aUv * uTexST.xy + uTexST.zw;
    }
#ifdef SHADOWED
    // The map's projection is orthographic: w is 1.
    vShadow = (uShadowMatrix * vec4(world.xyz + normalize(vNormal) * uShadowOffset, 1.0)).xyz;
#endif
    gl_Position = uViewProj * world;
})";

// Built twice: with SHADOWED defined it darkens what the sun's shadow map says is hidden from the sun. A
// software rasteriser pays for both sides of a branch, even on a uniform, so a frame without shadows
// uses the build without the lookup instead of switching it off.
const char* kMeshFragment = R"(
uniform sampler2D uTex;
uniform vec4 uColor;
uniform vec3 uLightDir;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform int uLit;
uniform vec3 uCameraPos;
uniform vec3 uFogColor;
uniform float uFogDensity;
in vec3 vNormal;
in vec2 vUv;
in vec3 vWorld;
out vec4 fragColor;
#ifdef SHADOWED
uniform sampler2DShadow uShadowMap;
uniform float uShadowTexel;  // one texel of the map, in map coordinates (0..1)
in vec3 vShadow;
// How much of the sun reaches this point: 0 in a caster's shadow, 1 in the open, soft at the edges (four
// filtered lookups cover 3 x 3 texels, or with HARD one covers 2 x 2); the shadows fade out towards the
// border of the map.
float Sunlit() {
    vec3 p = vShadow;
    vec3 q = p * 0.5 + 0.5;
    if (q.x <= 0.0 || q.x >= 1.0 || q.y <= 0.0 || q.y >= 1.0 || q.z >= 1.0) return 1.0;
#if defined(HARD)
    // One filtered lookup: 2 x 2 texels, harder edges for less work.
    float s = 4.0 * texture(uShadowMap, q);
#elif defined(GATHER)
    // The same 3 x 3 texels and weights from four gathers of 2 x 2 answers, which costs a software
    // rasteriser less than four filtered lookups: the texel under q, k, and one either side, weighed
    // 1 - f, 1 and f along each axis.
    vec2 t = q.xy / uShadowTexel;
    vec2 k = floor(t);
    vec2 f = t - k;
    vec4 a = textureGather(uShadowMap, k * uShadowTexel, q.z);                     // k-1..k, k-1..k
    vec4 b = textureGather(uShadowMap, (k + vec2(2.0, 0.0)) * uShadowTexel, q.z);  // k+1..k+2, k-1..k
    vec4 c = textureGather(uShadowMap, (k + vec2(0.0, 2.0)) * uShadowTexel, q.z);  // k-1..k, k+1..k+2
    float d = textureGather(uShadowMap, (k + vec2(2.0)) * uShadowTexel, q.z).w;     // k+1, k+1
    vec3 wx = vec3(1.0 - f.x, 1.0, f.x);
    float s = (1.0 - f.y) * dot(wx, vec3(a.w, a.z, b.w)) + dot(wx, vec3(a.x, a.y, b.x)) +
              f.y * dot(wx, vec3(c.w, c.z, d));
#else
    float h = 0.5 * uShadowTexel;
    float s = texture(uShadowMap, vec3(q.x - h, q.y - h, q.z)) + texture(uShadowMap, vec3(q.x + h, q.y - h, q.z)) +
              texture(uShadowMap, vec3(q.x - h, q.y + h, q.z)) + texture(uShadowMap, vec3(q.x + h, q.y + h, q.z));
#endif
    return mix(0.25 * s, 1.0, smoothstep(0.85, 1.0, max(abs(p.x), abs(p.y))));
}
#endif
void main() {
    vec4 c = uColor * texture(uTex, vUv);
    if (uLit == 1) {
        vec3 n = normalize(vNormal);
        float d = max(dot(n, -uLightDir), 0.0);
#ifdef SHADOWED
        if (d > 0.0) d *= Sunlit();
#endif
        c.rgb *= uAmbient + uLightColor * d;
    }
    float f = uFogDensity * length(vWorld - uCameraPos);
    c.rgb = mix(uFogColor, c.rgb, exp(-f * f));
    fragColor = c;
})";

// The depth pass: the mesh program's positions, no colour.
const char* kDepthFragment = R"(#version 330 core
void main() {})";

// Copies a depth texture of the target's size into the target's depth, texel for texel.
const char* kDepthCopyVertex = R"(#version 330 core
void main() {
    vec2 p = vec2((gl_VertexID == 1) ? 3.0 : -1.0, (gl_VertexID == 2) ? 3.0 : -1.0);
    gl_Position = vec4(p, 0.0, 1.0);
})";

// gl_FragCoord sits at pixel centres, so 10.5 truncates to texel 10, and texelFetch reads it
// without filtering. GL writes gl_FragDepth only while the depth test and the depth mask are on.
const char* kDepthCopyFragment = R"(#version 330 core
uniform sampler2D uDepth;
void main() { gl_FragDepth = texelFetch(uDepth, ivec2(gl_FragCoord.xy), 0).r; })";

// The sky: one triangle over the whole view at the far plane, so it fills only what nothing else covered.
// The view ray is linear across the screen, so it is found at the corners and interpolated.
const char* kSkyVertex = R"(#version 330 core
uniform mat4 uInvViewProj;
out vec3 vDir;
void main() {
    vec2 p = vec2((gl_VertexID == 1) ? 3.0 : -1.0, (gl_VertexID == 2) ? 3.0 : -1.0);
    vec4 a = uInvViewProj * vec4(p, -1.0, 1.0);
    vec4 b = uInvViewProj * vec4(p, 1.0, 1.0);
    vDir = b.xyz / b.w - a.xyz / a.w;
    gl_Position = vec4(p, 1.0, 1.0);
})";

const char* kSkyFragment = R"(#version 330 core
uniform int uPanoramic;
uniform sampler2D uTex;
uniform vec4 uTint;
uniform vec4 uSky;
uniform vec4 uHorizon;
uniform vec4 uGround;
uniform float uExponent;
in vec3 vDir;
out vec4 fragColor;
void main() {
    vec3 dir = normalize(vDir);
    if (uPanoramic == 1) {
        vec2 uv = vec2(atan(dir.x, dir.z) / 6.2831853 + 0.5, asin(clamp(dir.y, -1.0, 1.0)) / 3.1415927 + 0.5);
        fragColor = uTint * texture(uTex, uv);
    } else {
        float y = dir.y;
        float t = pow(abs(y), 1.0 / max(uExponent, 0.01));
        fragColor = y >= 0.0 ? mix(uHorizon, uSky, t) : mix(uHorizon, uGround, t);
    }
    fragColor.a = 1.0;
})";

// The locations match the attribute setup of batchVao_ in the constructor. The slot travels as a
// float like the other vertex data; adding 0.5 before truncating rounds it to the nearest integer,
// and flat keeps it from being interpolated.
const char* kSpriteVertex = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
layout(location = 3) in float aSlot;
uniform mat4 uMvp;
out vec2 vUv;
out vec4 vColor;
flat out int vSlot;
void main() {
    vUv = aUv;
    vColor = aColor;
    vSlot = int(aSlot + 0.5);
    gl_Position = uMvp * vec4(aPos, 1.0);
})";

// Slot 0 is plain white and needs no lookup; slot 1 reads the batch's texture. Under a software
// rasteriser every branch is paid for, so each slot more would cost every pixel of the UI a lookup.
const char* kSpriteFragment = R"(#version 330 core
uniform sampler2D uTex;
in vec2 vUv;
in vec4 vColor;
flat in int vSlot;
out vec4 fragColor;
void main() { fragColor = vSlot == 0 ? vColor : vColor * texture(uTex, vUv); })";

// Returns a shader object the caller must delete. On failure it deletes the object itself and
// throws with up to 2047 characters of the driver's log; the constructor relies on that exception
// to fall back to an older shader build.
GLuint Compile(GLenum kind, const char* source) {
    GLuint s = glCreateShader(kind);
    glShaderSource(s, 1, &source, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        glGetShaderInfoLog(s, sizeof log, nullptr, log);
        glDeleteShader(s);
        throw std::runtime_error(std::string("shader does not compile: ") + log);
    }
    return s;
}

}  // namespace

// A point p is inside when row3·p ± row·p >= 0 for rows 0, 1 and 2 of the matrix.
std::array<Vector4, 6> ViewPlanes(const Matrix4x4& viewProj) {
    auto row = [&](int r) {
        return Vector4(viewProj.Get(r, 0), viewProj.Get(r, 1), viewProj.Get(r, 2), viewProj.Get(r, 3));
    };
    // Entries 2r and 2r + 1 are the two opposite planes of clip axis r, with normals pointing into
    // the view.
    std::array<Vector4, 6> planes;
    const Vector4 w = row(3);
    for (int r = 0; r < 3; ++r) {
        const Vector4 a = row(r);
        planes[static_cast<size_t>(r) * 2] = w + a;
        planes[static_cast<size_t>(r) * 2 + 1] = w - a;
    }
    // Scaling to unit normals makes the plane expression a distance in world units, which
    // AddToPassList compares with a radius. For example (2, 0, 0, 1) becomes (1, 0, 0, 0.5), which
    // is x >= -0.5. A plane without a normal becomes (0, 0, 0, 1), whose distance is 1 everywhere,
    // so it rejects nothing.
    for (Vector4& p : planes) {
        const float length = std::sqrt(p.x * p.x + p.y * p.y + p.z * p.z);
        p = length > 0 ? p * (1 / length) : Vector4(0, 0, 0, 1);
    }
    return planes;
}

// Throws when a stage does not compile or the program does not link, so a constructed
// ShaderProgram is always a linked one.
ShaderProgram::ShaderProgram(const char* vertex, const char* fragment) {
    GLuint vs = Compile(GL_VERTEX_SHADER, vertex);
    GLuint fs = Compile(GL_FRAGMENT_SHADER, fragment);
    program_ = glCreateProgram();
    glAttachShader(program_, vs);
    glAttachShader(program_, fs);
    glLinkProgram(program_);
    // The shaders are still attached, so GL only marks them here and frees them together with the
    // program.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(program_, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        glGetProgramInfoLog(program_, sizeof log, nullptr, log);
        throw std::runtime_error(std::string("shader does not link: ") + log);
    }
}

ShaderProgram::~ShaderProgram() {
    glDeleteProgram(program_);
}

// Looks a location up once and remembers it. A name the program lacks is remembered too, as -1,
// which the glUniform calls silently ignore; that lets the same code set uniforms on builds that
// do not have them.
GLint ShaderProgram::Uniform(const char* name) {
    auto it = uniforms_.find(name);
    if (it != uniforms_.end()) return it->second;
    const GLint loc = glGetUniformLocation(program_, name);
    uniforms_.emplace(name, loc);
    return loc;
}

// The caller owns the returned texture, which stays bound to the active unit. Rows run from v = 0
// upwards in the order they lie in memory.
GLuint GlCore::MakeTexture(int w, int h, const uint8_t* rgba, bool bilinear, bool repeat) {
    GLuint id = 0;
    glGenTextures(1, &id);
    glBindTexture(GL_TEXTURE_2D, id);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, bilinear ? GL_LINEAR_MIPMAP_LINEAR : GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, bilinear ? GL_LINEAR : GL_NEAREST);
    const GLint wrap = repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    // The bilinear minifying filter reads mipmaps, and without them GL would treat the texture as
    // incomplete. Nearest filtering reads only the base level and needs none.
    if (bilinear) glGenerateMipmap(GL_TEXTURE_2D);
    return id;
}

// Creates the GL objects on first use and refills them afterwards, so a GpuMesh must start zeroed.
// The vertex array stays bound on return, and the constructor depends on that to add the instance
// attributes.
void GlCore::UploadMesh(GpuMesh& g, const std::vector<MeshVertex>& vertices, const std::vector<uint32_t>& indices) {
    if (!g.vao) {
        glGenVertexArrays(1, &g.vao);
        glGenBuffers(1, &g.vbo);
        glGenBuffers(1, &g.ebo);
    }
    // The vertex array must be bound before the index buffer, because the element buffer binding
    // is recorded in it. Draws later bind only the vertex array and find their indices through it.
    glBindVertexArray(g.vao);
    glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(MeshVertex)), vertices.data(),
                 GL_STATIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ebo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(uint32_t)), indices.data(),
                 GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                          reinterpret_cast<void*>(offsetof(MeshVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                          reinterpret_cast<void*>(offsetof(MeshVertex, normal)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                          reinterpret_cast<void*>(offsetof(MeshVertex, uv)));
    g.count = static_cast<GLsizei>(indices.size());
}

// Zeroing the struct lets UploadMesh build it afresh and makes a second call harmless, since GL
// ignores deletes of name 0.
void GlCore::FreeMesh(GpuMesh& g) {
    glDeleteBuffers(1, &g.vbo);
    glDeleteBuffers(1, &g.ebo);
    glDeleteVertexArrays(1, &g.vao);
    g = {};
}

// Builds everything that lives as long as the renderer. A shader that fails throws out of here,
// except for the GATHER build, which has a fallback.
GlCore::GlCore() {
    // The defines carry the #version line, which GLSL wants ahead of the rest, so they are put in
    // front of both sources. Both stages get the same defines, so vShadow is declared on both
    // sides or on neither.
    auto meshProgram = [](const char* defines) {
        return std::make_unique<ShaderProgram>((std::string(defines) + kMeshVertex).c_str(),
                                               (std::string(defines) + kMeshFragment).c_str());
    };
    mesh_[static_cast<size_t>(MeshShadows::None)] = meshProgram("#version 330 core\n");
    std::unique_ptr<ShaderProgram>& soft = mesh_[static_cast<size_t>(MeshShadows::Soft)];
    try {
        // Gathering compared texels takes GLSL 4.00; older drivers get the four filtered lookups.
        soft = meshProgram("#version 400 core\n#define SHADOWED\n#define GATHER\n");
    } catch (const std::runtime_error&) {
        soft = meshProgram("#version 330 core\n#define SHADOWED\n");
    }
    mesh_[static_cast<size_t>(MeshShadows::Hard)] = meshProgram("#version 330 core\n#define SHADOWED\n#define HARD\n");
    // Locations are fetched up front so that no draw has to look names up. Builds without SHADOWED
    // simply get -1 for the shadow uniforms.
    for (size_t i = 0; i < mesh_.size(); ++i) {
        const std::unique_ptr<ShaderProgram>& m = mesh_[i];
        meshUniforms_[i] = {m->Uniform("uViewProj"),    m->Uniform("uTexST"),        m->Uniform("uTex"),
                            m->Uniform("uColor"),       m->Uniform("uLit"),          m->Uniform("uLightDir"),
                            m->Uniform("uLightColor"),  m->Uniform("uAmbient"),      m->Uniform("uCameraPos"),
                            m->Uniform("uFogColor"),    m->Uniform("uFogDensity"),   m->Uniform("uWorldTiling"),
                            m->Uniform("uShadowMap"),   m->Uniform("uShadowMatrix"), m->Uniform("uShadowTexel"),
                            m->Uniform("uShadowOffset")};
    }
    // Uses the vertex source of the colour programs, so the invariant gl_Position yields the same
    // depths in both passes. A change to how positions are computed must stay shared by both.
    depth_ =
        std::make_unique<ShaderProgram>((std::string("#version 330 core\n") + kMeshVertex).c_str(), kDepthFragment);
    depthViewProj_ = depth_->Uniform("uViewProj");
    depthCopy_ = std::make_unique<ShaderProgram>(kDepthCopyVertex, kDepthCopyFragment);
    sky_ = std::make_unique<ShaderProgram>(kSkyVertex, kSkyFragment);
    sprite_ = std::make_unique<ShaderProgram>(kSpriteVertex, kSpriteFragment);

    glGenBuffers(1, &instanceVbo_);
    glGenBuffers(1, &passVbo_);
    // The radius is the distance of the furthest vertex from the shape's origin: corners at (±0.5,
    // ±0.5, ±0.5) would give about 0.87. A shape counts as round when its coarse mesh has fewer
    // indices than its full one; for the others a coarser cut would save nothing.
    for (size_t i = 0; i < kPrimitiveShapes; ++i) {
        const auto shape = static_cast<PrimitiveType>(i);
        for (const MeshVertex& v : BuiltinMesh(shape).vertices)
            shapeRadius_[i] = std::max(shapeRadius_[i], v.position.magnitude());
        round_[i] = CoarseMesh(shape).indices.size() < BuiltinMesh(shape).indices.size();
    }
    // One counter walks all pairs: the remainder is the shape and the quotient the cut, so every
    // shape of cut 0 comes before the first of cut 1.
    for (size_t i = 0; i < kMeshCuts * kPrimitiveShapes; ++i) {
        const auto shape = static_cast<PrimitiveType>(i % kPrimitiveShapes);
        const auto cut = static_cast<MeshCut>(i / kPrimitiveShapes);
        const MeshData& data = BuiltinMesh(shape, cut);
        GpuMesh& g = meshes_[static_cast<size_t>(cut)][static_cast<size_t>(shape)];
        UploadMesh(g, data.vertices, data.indices);
        // The instance columns come from the instance buffer, one step per instance; DrawInstances
        // points them at the group's first instance.
        glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
        // Seven columns, four of the model matrix and three of the normal matrix. Enabling and
        // divisor are stored in the vertex array that UploadMesh left bound, so they are set just
        // once per mesh.
        for (GLuint a = kModelAttrib; a < kModelAttrib + 7; ++a) {
            glEnableVertexAttribArray(a);
            glVertexAttribDivisor(a, 1);
        }
    }
    // The core profile refuses to draw without a vertex array, even when the shader builds its
    // corners from gl_VertexID alone, as the sky and the depth copy do.
    glGenVertexArrays(1, &emptyVao_);

    glGenVertexArrays(1, &batchVao_);
    glBindVertexArray(batchVao_);
    glGenBuffers(1, &batchVbo_);
    // glVertexAttribPointer records the buffer bound at that moment, so batchVbo_ has to be bound
    // before the pointers are set. Flush then only replaces the buffer's contents, and the
    // pointers stay valid.
    glBindBuffer(GL_ARRAY_BUFFER, batchVbo_);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(BatchVertex),
                          reinterpret_cast<void*>(offsetof(BatchVertex, x)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(BatchVertex),
                          reinterpret_cast<void*>(offsetof(BatchVertex, u)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(BatchVertex),
                          reinterpret_cast<void*>(offsetof(BatchVertex, r)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 1, GL_FLOAT, GL_FALSE, sizeof(BatchVertex),
                          reinterpret_cast<void*>(offsetof(BatchVertex, slot)));
    glBindVertexArray(0);

    const uint8_t white[4] = {255, 255, 255, 255};
    white_ = MakeTexture(1, 1, white, false, true);
    constexpr int kDot = 32;
    std::vector<uint8_t> dot(kDot * kDot * 4, 255);
    for (int y = 0; y < kDot; ++y)
        for (int x = 0; x < kDot; ++x) {
            // Offset of the pixel's centre from the middle of the dot, from -1 to 1. Pixel (16,
            // 16) has dx = dy = 0.03125, so a is about 0.956 and its alpha 232; beyond distance 1
            // the clamp leaves alpha 0. The colour stays white throughout, so only alpha fades and
            // filtering brings in no dark rim.
            const float dx = (x + 0.5f) / kDot * 2 - 1, dy = (y + 0.5f) / kDot * 2 - 1;
            const float a = Mathf::Clamp01(1 - std::sqrt(dx * dx + dy * dy));
            dot[(y * kDot + x) * 4 + 3] = static_cast<uint8_t>(a * a * 255);
        }
    softDot_ = MakeTexture(kDot, kDot, dot.data(), true, false);
}

// The GL context must still be current here, and also while the members are destroyed afterwards,
// because the shader programs delete themselves then.
GlCore::~GlCore() {
    for (auto& cut : meshes_)
        for (GpuMesh& g : cut) FreeMesh(g);
    for (StaticMesh& m : static_) FreeMesh(m.mesh);
    if (casters_.mesh.vao) FreeMesh(casters_.mesh);
    glDeleteBuffers(1, &instanceVbo_);
    glDeleteBuffers(1, &passVbo_);
    glDeleteVertexArrays(1, &emptyVao_);
    glDeleteBuffers(1, &batchVbo_);
    glDeleteVertexArrays(1, &batchVao_);
    for (auto& [key, t] : textures_) glDeleteTextures(1, &t.id);
    glDeleteTextures(1, &white_);
    glDeleteTextures(1, &softDot_);
}

// Keeps a pointer to the caller's vector, not a copy: AddToPassList reads it again, so the vector
// must stay alive and unchanged until the passes of the frame are built. Indices into it are also
// the positions DrawInstances uses for the frame's own list.
void GlCore::UploadInstances(const std::vector<MeshBatcher::Instance>& instances) {
    frameInstances_ = &instances;
    if (instances.empty()) return;
    // A fresh store each frame: the driver need not wait for last frame's draws to finish reading it.
    glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instances.size() * sizeof(MeshBatcher::Instance)),
                 instances.data(), GL_STREAM_DRAW);
}

// Starts a new list for one view. The planes set here are what AddToPassList culls against, so
// this has to come first, and the ranges of an earlier list mean nothing afterwards.
void GlCore::BeginPassList(const Matrix4x4& viewProj) {
    pass_.clear();
    passPlanes_ = ViewPlanes(viewProj);
}

ViewDetail ViewDetail::Of(const Matrix4x4& viewProj, const Matrix4x4& proj, int heightPixels) {
    return {{viewProj.Get(3, 0), viewProj.Get(3, 1), viewProj.Get(3, 2), viewProj.Get(3, 3)},
            proj.Get(1, 1) * static_cast<float>(heightPixels) * 0.5f};
}

// Bounds the instance by a sphere round its origin, scaled by the longest of the model's three
// axis columns. A scale of (1, 2, 3) gives scale2 = 9 and three times the shape's radius. For
// uneven scales the sphere is larger than needed, never smaller, as long as the model only rotates
// and scales.
float GlCore::InstanceRadius(PrimitiveType shape, const MeshBatcher::Instance& instance) const {
    const float* m = instance.model;
    const float scale2 = std::max({m[0] * m[0] + m[1] * m[1] + m[2] * m[2], m[4] * m[4] + m[5] * m[5] + m[6] * m[6],
                                   m[8] * m[8] + m[9] * m[9] + m[10] * m[10]});
    return shapeRadius_[static_cast<size_t>(shape)] * std::sqrt(scale2);
}

namespace {

// The coarsest cut that draws a round shape within a sphere at `centre` (x, y, z) of radius r as round as a true
// one in the view.
MeshCut CutInView(const ViewDetail& view, const float* centre, float r) {
    const Vector4& d = view.depthRow;
    const float w = d.x * centre[0] + d.y * centre[1] + d.z * centre[2] + d.w;
    // Nearer than its own radius to a perspective camera, part of it may fill the view (an orthographic
    // view's w is 1 everywhere).
    const bool perspective = d.x != 0 || d.y != 0 || d.z != 0;
    // Returning here also keeps the division below away from a w of zero or less, which a centre
    // behind the camera would give.
    if (w <= (perspective ? r : 0.0f)) return MeshCut::Fine;
    const float pixels = r * view.pixelsPerUnit / w;
    // The thresholds are worked out on the first call and kept. A size exactly on a threshold
    // takes the finer cut.
    static const float kCoarse = RoundBelowPixels(MeshCut::Coarse), kMedium = RoundBelowPixels(MeshCut::Medium);
    return pixels < kCoarse ? MeshCut::Coarse : (pixels < kMedium ? MeshCut::Medium : MeshCut::Fine);
}

}  // namespace

MeshCut GlCore::CutFor(PrimitiveType shape, const MeshBatcher::Instance& instance, const ViewDetail& view) const {
    // Shapes without a coarser mesh, and views that give no pixel scale, keep the full mesh.
    // Elements 12 to 14 of the model, passed below, are the instance's position.
    if (!round_[static_cast<size_t>(shape)] || view.pixelsPerUnit <= 0) return MeshCut::Fine;
    return CutInView(view, instance.model + 12, InstanceRadius(shape, instance));
}

// Filters one shape's instances and groups the survivors by cut: Fine ones go straight into pass_,
// the others wait in passCut_ and are appended in cut order. Each cut is thus one unbroken run
// that a single instanced draw can take. If the range starts at 10 and byCut holds 3, 2 and 4, the
// runs start at 10, 13 and 15 and count is 9.
MeshBatcher::ShapeRange GlCore::AddToPassList(PrimitiveType shape, uint32_t first, uint32_t count,
                                              const std::vector<uint8_t>* wanted, const ViewDetail& view) {
    MeshBatcher::ShapeRange range{shape, static_cast<uint32_t>(pass_.size()), 0};
    if (!frameInstances_) return range;
    const bool mayBeCoarser = round_[static_cast<size_t>(shape)] && view.pixelsPerUnit > 0;
    for (auto& list : passCut_) list.clear();
    for (uint32_t i = first; i < first + count && i < frameInstances_->size(); ++i) {
        // wanted is indexed by position in the frame's whole list, not relative to first.
        // Instances past its end count as not wanted; a null list wants them all.
        if (wanted && (i >= wanted->size() || !(*wanted)[i])) continue;
        const MeshBatcher::Instance& instance = (*frameInstances_)[i];
        const float* m = instance.model;
        const float r = InstanceRadius(shape, instance);
        // Drops an instance only when its whole sphere lies behind one plane. With r = 2, a centre
        // 1.5 behind a plane is kept and one 2.5 behind is dropped. Near the corners of the view
        // some unseen instances pass, which costs a little drawing but loses nothing.
        const bool seen = std::ranges::all_of(
            passPlanes_, [&](const Vector4& p) { return p.x * m[12] + p.y * m[13] + p.z * m[14] + p.w >= -r; });
        if (!seen) continue;
        const MeshCut cut = mayBeCoarser ? CutInView(view, m + 12, r) : MeshCut::Fine;
        if (cut == MeshCut::Fine)
            pass_.push_back(instance);
        else
            passCut_[static_cast<size_t>(cut) - 1].push_back(instance);
        ++range.byCut[static_cast<size_t>(cut)];
        ++range.count;
    }
    for (const auto& list : passCut_) pass_.insert(pass_.end(), list.begin(), list.end());
    return range;
}

// Call it after the last AddToPassList and before drawing from the Pass list. All shapes of the
// pass share this one upload.
void GlCore::UploadPassList() {
    if (pass_.empty()) return;
    glBindBuffer(GL_ARRAY_BUFFER, passVbo_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(pass_.size() * sizeof(MeshBatcher::Instance)), pass_.data(),
                 GL_STREAM_DRAW);
}

// first and count refer to the list chosen by list, and the matching buffer must already be
// uploaded. For the Pass list they come from the range AddToPassList returned, split by cut.
void GlCore::DrawInstances(PrimitiveType type, uint32_t first, uint32_t count, RenderStats& stats, MeshCut cut,
                           InstanceList list) {
    if (count == 0) return;
    const GpuMesh& g = meshes_[static_cast<size_t>(cut)][static_cast<size_t>(type)];
    glBindVertexArray(g.vao);
    glBindBuffer(GL_ARRAY_BUFFER, list == InstanceList::Pass ? passVbo_ : instanceVbo_);
    constexpr GLsizei stride = sizeof(MeshBatcher::Instance);
    // The starting instance goes into the attribute pointers as a byte offset, because GL 3.3 has
    // no instanced draw with a base instance. That is why the pointers are set again on every
    // draw, with columns 16 bytes apart for the model and 12 for the normal matrix.
    const size_t base = static_cast<size_t>(first) * stride;
    for (GLuint c = 0; c < 4; ++c)
        glVertexAttribPointer(kModelAttrib + c, 4, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<void*>(base + offsetof(MeshBatcher::Instance, model) + c * 16));
    for (GLuint c = 0; c < 3; ++c)
        glVertexAttribPointer(kNormalAttrib + c, 3, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<void*>(base + offsetof(MeshBatcher::Instance, normal) + c * 12));
    glDrawElementsInstanced(GL_TRIANGLES, g.count, GL_UNSIGNED_INT, nullptr, static_cast<GLsizei>(count));
    ++stats.drawCalls;
    stats.triangles += g.count / 3 * static_cast<int>(count);
}

void GlCore::UploadStatic(const std::vector<MeshBatcher::StaticBatch>& batches, const MeshBatcher::StaticBatch& casters,
                          uint64_t version) {
    // The version stands for the contents of both the batches and the casters. The caller must
    // change it whenever geometry changes, since otherwise only a different number of batches
    // triggers an upload.
    if (version == staticVersion_ && batches.size() == static_.size()) return;
    staticVersion_ = version;
    while (static_.size() > batches.size()) {
        FreeMesh(static_.back().mesh);
        static_.pop_back();
    }
    static_.resize(batches.size());
    // Each triangle goes to the square of ground under its middle; triangles wider than a square (the
    // ground itself) go to square 0. A square's bounds take in every triangle of every mesh sorted into it.
    std::map<std::pair<int, int>, uint32_t> squareOf;
    // Square 0 starts with its bounds inside out, so the first triangle put there sets them.
    // Squares are numbered across all batches and the casters together, which lets one picked_
    // list serve every static mesh.
    squares_.assign(1, {Vector3::one() * 1e30f, Vector3::one() * -1e30f});
    std::vector<uint32_t> triangleSquare, runStart, sorted;
    auto sortIntoSquares = [&](StaticMesh& into, const std::vector<MeshVertex>& vertices,
                               const std::vector<uint32_t>& indices) {
        triangleSquare.clear();
        // Indices left over after the last full triangle are ignored.
        for (size_t t = 0; t + 2 < indices.size(); t += 3) {
            const Vector3 p[3] = {vertices[indices[t]].position, vertices[indices[t + 1]].position,
                                  vertices[indices[t + 2]].position};
            const Vector3 lo = Vector3::Min(p[0], Vector3::Min(p[1], p[2]));
            const Vector3 hi = Vector3::Max(p[0], Vector3::Max(p[1], p[2]));
            uint32_t square = 0;
            // Only the extent along x and z counts; a tall, narrow triangle still gets a square of
            // its own ground.
            if (hi.x - lo.x <= kCasterSquare && hi.z - lo.z <= kCasterSquare) {
                // The middle decides the square: x from 30 to 36 has its middle at 33, so square
                // 2. Rounding down rather than towards zero keeps the negative side apart: x from
                // -5 to -1 gives -1, not 0.
                const std::pair<int, int> key{static_cast<int>(std::floor((lo.x + hi.x) * 0.5f / kCasterSquare)),
                                              static_cast<int>(std::floor((lo.z + hi.z) * 0.5f / kCasterSquare))};
                auto [it, fresh] = squareOf.try_emplace(key, static_cast<uint32_t>(squares_.size()));
                if (fresh) squares_.push_back({lo, hi});
                square = it->second;
            }
            squares_[square].min = Vector3::Min(squares_[square].min, lo);
            squares_[square].max = Vector3::Max(squares_[square].max, hi);
            triangleSquare.push_back(square);
        }
        // The triangles in runs by square, each run in the order the triangles came.
        runStart.assign(squares_.size() + 1, 0);
        // A counting sort. With three squares and triangles in squares 2, 0, 2, the counts become
        // starts 0, 1, 1, 3: square 0 holds indices 0 to 2, square 2 holds indices 3 to 8, and
        // square 1 is empty and gets no range.
        for (uint32_t square : triangleSquare) ++runStart[square + 1];
        for (size_t i = 1; i < runStart.size(); ++i) runStart[i] += runStart[i - 1];
        // The ranges must be taken before the copy below, which moves the starts forward as it
        // fills each run.
        into.ranges.clear();
        for (size_t square = 0; square + 1 < runStart.size(); ++square)
            if (runStart[square + 1] > runStart[square])
                into.ranges.push_back({static_cast<uint32_t>(square), runStart[square] * 3,
                                       (runStart[square + 1] - runStart[square]) * 3});
        sorted.resize(triangleSquare.size() * 3);
        // Each copy advances its square's start by one triangle, so the next one of that square
        // lands right behind it. Only indices move; the vertices are uploaded as they came.
        for (size_t t = 0; t < triangleSquare.size(); ++t)
            std::copy_n(indices.begin() + static_cast<std::ptrdiff_t>(t * 3), 3,
                        sorted.begin() + static_cast<std::ptrdiff_t>(runStart[triangleSquare[t]]++ * 3));
        UploadMesh(into.mesh, vertices, sorted);
    };
    for (size_t i = 0; i < batches.size(); ++i) sortIntoSquares(static_[i], batches[i].vertices, batches[i].indices);
    sortIntoSquares(casters_, casters.vertices, casters.indices);
    // Unbinding keeps a later element buffer binding from changing the last mesh's vertex array.
    glBindVertexArray(0);
    // Until CullStatic runs for a view, every square is drawn.
    picked_.assign(squares_.size(), 1);
}

// The picks replace those of the previous view and hold for all static draws until the next call,
// so each view needs its own call just before its draws.
void GlCore::CullStatic(const Matrix4x4& viewProj) {
    const std::array<Vector4, 6> planes = ViewPlanes(viewProj);
    picked_.resize(squares_.size());
    for (size_t i = 0; i < squares_.size(); ++i) {
        const SquareBounds& b = squares_[i];
        // Out of view when even the corner furthest along a plane's normal lies behind that plane.
        picked_[i] = std::ranges::all_of(planes, [&](const Vector4& p) {
            // With the plane x >= 10, a box reaching x = 8 scores -2 and is out, while one
            // reaching 12 scores 2 and stays. Passing all six planes does not prove a box visible,
            // only that no single plane hides it.
            return p.x * (p.x >= 0 ? b.max.x : b.min.x) + p.y * (p.y >= 0 ? b.max.y : b.min.y) +
                       p.z * (p.z >= 0 ? b.max.z : b.min.z) + p.w >=
                   0;
        });
    }
}

// The index is the batch's position in the last UploadStatic; one past the end draws nothing.
void GlCore::DrawStatic(size_t index, RenderStats& stats) {
    if (index >= static_.size()) return;
    DrawPicked(static_[index], stats);
}

void GlCore::DrawStaticCasters(RenderStats& stats) {
    DrawPicked(casters_, stats);
}

void GlCore::DrawPicked(const StaticMesh& m, RenderStats& stats) {
    // The picked runs, neighbours joined, in one call.
    multiCounts_.clear();
    multiOffsets_.clear();
    int triangles = 0;
    for (const SquareRange& r : m.ranges) {
        // A square missing from picked_ counts as out of view.
        if (r.square >= picked_.size() || !picked_[r.square]) continue;
        const auto offset = static_cast<size_t>(r.first) * sizeof(uint32_t);
        // Runs join when one ends at the byte where the next begins. A run of 300 indices at
        // offset 0 ends at 1200; if the next has first = 300, its offset is also 1200, and the two
        // become one run. Squares without triangles in this mesh leave no gap between their
        // neighbours.
        if (!multiCounts_.empty() && reinterpret_cast<size_t>(multiOffsets_.back()) +
                                             static_cast<size_t>(multiCounts_.back()) * sizeof(uint32_t) ==
                                         offset) {
            multiCounts_.back() += static_cast<GLsizei>(r.count);
        } else {
            multiCounts_.push_back(static_cast<GLsizei>(r.count));
            multiOffsets_.push_back(reinterpret_cast<const void*>(offset));
        }
        triangles += static_cast<int>(r.count / 3);
    }
    if (multiCounts_.empty()) return;
    BindWorldMesh(m.mesh);
    if (multiCounts_.size() == 1)
        glDrawElements(GL_TRIANGLES, multiCounts_[0], GL_UNSIGNED_INT, multiOffsets_[0]);
    else
        glMultiDrawElements(GL_TRIANGLES, multiCounts_.data(), GL_UNSIGNED_INT, multiOffsets_.data(),
                            static_cast<GLsizei>(multiCounts_.size()));
    // Several runs still count as one draw call, since they go to GL together.
    ++stats.drawCalls;
    stats.triangles += triangles;
}

void GlCore::BindWorldMesh(const GpuMesh& g) {
    // The instance attributes are off in these arrays: they read these constants, identity matrices.
    glBindVertexArray(g.vao);
    // These constants belong to the context, not to the vertex array, so they are set again for
    // each draw instead of being trusted to survive other mesh draws.
    for (GLuint c = 0; c < 4; ++c)
        glVertexAttrib4f(kModelAttrib + c, c == 0 ? 1.0f : 0.0f, c == 1 ? 1.0f : 0.0f, c == 2 ? 1.0f : 0.0f,
                         c == 3 ? 1.0f : 0.0f);
    for (GLuint c = 0; c < 3; ++c)
        glVertexAttrib3f(kNormalAttrib + c, c == 0 ? 1.0f : 0.0f, c == 1 ? 1.0f : 0.0f, c == 2 ? 1.0f : 0.0f);
}

// Draws the single triangle of the sky and depth copy vertex shaders, with corners (-1, -1), (3,
// -1) and (-1, 3). It covers the whole view without a diagonal seam. The caller selects the
// program first.
void GlCore::DrawFullScreen(RenderStats& stats) {
    glBindVertexArray(emptyVao_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    ++stats.drawCalls;
    ++stats.triangles;
}

// Returns the GL texture of an asset, uploading it when new or changed. The cache owns the result,
// so callers must not delete it. A missing or empty asset gives plain white, which leaves the tint
// colour unchanged.
GLuint GlCore::TextureFor(const std::shared_ptr<Texture>& texture) {
    if (!texture || texture->width() == 0 || texture->height() == 0) return white_;
    CachedTexture& c = textures_[texture.get()];
    // The key is a plain address, which a new texture may reuse after an old one is freed.
    // Comparing the weak pointer as well tells the two apart, even when their version numbers
    // match.
    if (c.id != 0 && c.version == texture->version() && c.asset.lock() == texture) return c.id;
    if (c.id != 0) glDeleteTextures(1, &c.id);
    c.id = MakeTexture(texture->width(), texture->height(), texture->pixels().data(),
                       texture->filterMode == FilterMode::Bilinear, texture->wrapMode == TextureWrapMode::Repeat);
    c.version = texture->version();
    c.asset = texture;
    return c.id;
}

// Frees the GL textures of assets that no longer exist, which TextureFor would never be asked
// about again. Run it with no batch waiting, because a batch holds only the GL name.
void GlCore::SweepTextures() {
    for (auto it = textures_.begin(); it != textures_.end();) {
        if (it->second.asset.expired()) {
            glDeleteTextures(1, &it->second.id);
            it = textures_.erase(it);
        } else {
            ++it;
        }
    }
}

// Empties the batch without drawing it, so anything still waiting must be flushed first. The
// matrix stays in the sprite program and applies to every later Flush until the next BeginBatch.
void GlCore::BeginBatch(const Matrix4x4& mvp, BlendMode blend) {
    batch_.clear();
    batchTexture_ = 0;
    blend_ = blend;
    sprite_->Use();
    glUniformMatrix4fv(sprite_->Uniform("uMvp"), 1, GL_FALSE, mvp.m);
    glUniform1i(sprite_->Uniform("uTex"), 0);
}

void GlCore::BatchTriangle(GLuint texture, const BatchVertex& a, const BatchVertex& b, const BatchVertex& c) {
    // White blocks go with any texture; another texture flushes what came before.
    const bool white = texture == 0 || texture == white_;
    if (!white && texture != batchTexture_) {
        // If only white triangles are waiting, no texture has been claimed yet, so the new one
        // joins them without a flush.
        if (batchTexture_ != 0 && !batch_.empty()) {
            RenderStats ignored;
            Flush(ignored);
            // No stats are at hand here, so the counts wait for the next Flush by the caller.
            // Flush hands over the earlier pending counts too and clears them: with 2 calls
            // pending, ignored comes back as 3, and 3 is what is stored again.
            pendingCalls_ += ignored.drawCalls;
            pendingTriangles_ += ignored.triangles;
        }
        batchTexture_ = texture;
    }
    const float slot = white ? 0.0f : 1.0f;
    for (const BatchVertex* v : {&a, &b, &c}) {
        batch_.push_back(*v);
        batch_.back().slot = slot;
    }
}

// The corners must run round the quad in order, as it is split along the diagonal from a to c.
void GlCore::BatchQuad(GLuint texture, const BatchVertex& a, const BatchVertex& b, const BatchVertex& c,
                       const BatchVertex& d) {
    BatchTriangle(texture, a, b, c);
    BatchTriangle(texture, a, c, d);
}

void GlCore::Flush(RenderStats& stats) {
    // Counts from flushes inside BatchTriangle are reported even when nothing is left to draw, so
    // this stands before the early return.
    stats.drawCalls += pendingCalls_;
    stats.triangles += pendingTriangles_;
    pendingCalls_ = pendingTriangles_ = 0;
    if (batch_.empty()) return;
    // Blending itself must already be enabled. The separate alpha factors make coverage build up
    // in the target: alpha 0.5 over 0.5 gives 0.75, where the colour factors alone would give 0.5.
    if (blend_ == BlendMode::Additive)
        glBlendFunc(GL_SRC_ALPHA, GL_ONE);
    else
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    sprite_->Use();
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, batchTexture_ ? batchTexture_ : white_);
    glBindVertexArray(batchVao_);
    glBindBuffer(GL_ARRAY_BUFFER, batchVbo_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(batch_.size() * sizeof(BatchVertex)), batch_.data(),
                 GL_STREAM_DRAW);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(batch_.size()));
    ++stats.drawCalls;
    stats.triangles += static_cast<int>(batch_.size() / 3);
    batch_.clear();
    batchTexture_ = 0;
}

// What is waiting must be drawn with the old mode before it changes. Setting the current mode
// again costs nothing and keeps the batch whole.
void GlCore::SetBlend(BlendMode blend, RenderStats& stats) {
    if (blend == blend_) return;
    Flush(stats);
    blend_ = blend;
}

}  // namespace mm::render
