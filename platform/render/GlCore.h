#pragma once
// The GL objects every drawing pass shares: the shader programs, the built-in shapes on the GPU, the
// texture cache and a batch of coloured, textured triangles (UI, particles, trails, lines).
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/core/Math.h"
#include "platform/render/Gl.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshBatcher.h"
#include "platform/render/Texture.h"

namespace mm::render {

/// Figures of one drawn frame.
struct RenderStats {
    int drawCalls = 0;               ///< glDraw* calls, every pass
    int triangles = 0;               ///< triangles submitted
    int cameras = 0;                 ///< cameras drawn
    int shadowDrawCalls = 0;         ///< of drawCalls, those of the sun's shadow map
    bool staticShadowDrawn = false;  ///< the static shapes were drawn into the shadow map (not reused)
};

/// A linked shader program and its uniform locations by name.
class ShaderProgram {
public:
    /// Compiles and links; throws std::runtime_error with the driver's log on failure.
    ShaderProgram(const char* vertex, const char* fragment);
    ~ShaderProgram();
    ShaderProgram(const ShaderProgram&) = delete;
    ShaderProgram& operator=(const ShaderProgram&) = delete;
    /// Makes it the current program.
    void Use() const { glUseProgram(program_); }
    /// Location of a uniform (-1 when the program has none of that name).
    GLint Uniform(const char* name);

private:
    GLuint program_ = 0;
    std::unordered_map<std::string, GLint> uniforms_;
};

/// A vertex of the batch: position, texture coordinate, colour; the batch fills in whether its triangle
/// reads the texture (1) or is plain white (0).
struct BatchVertex {
    float x, y, z;
    float u, v;
    float r, g, b, a;
    float slot = 0;
};

/// How batched triangles blend with what is already drawn.
enum class BlendMode { Alpha, Additive };

/// The six planes of a view volume, facing in, with normals of unit length.
std::array<Vector4, 6> ViewPlanes(const Matrix4x4& viewProj);

/// How large a view shows things: enough to tell how finely a round shape must be cut to look round.
struct ViewDetail {
    Vector4 depthRow{};       ///< the last row of the view's world → clip matrix: a point's w, its depth
    float pixelsPerUnit = 0;  ///< pixels a metre spans at w = 1 (0: everything is cut finely)
    /// Of a view (world → clip `viewProj`, its projection `proj`) drawn `heightPixels` high.
    static ViewDetail Of(const Matrix4x4& viewProj, const Matrix4x4& proj, int heightPixels);
};

/// How the mesh program reads the sun's shadow map: not at all, softly over 3 x 3 texels, or over 2 x 2.
enum class MeshShadows { None, Soft, Hard };

/// The shared GL state of a renderer.
class GlCore {
public:
    GlCore();
    ~GlCore();
    GlCore(const GlCore&) = delete;
    GlCore& operator=(const GlCore&) = delete;

    /// The mesh program, built without the sun's shadow lookup or with one of its two filters.
    ShaderProgram& meshShader(MeshShadows shadows) { return *mesh_[static_cast<size_t>(shadows)]; }
    /// Locations of the mesh shader's uniforms (the shadow ones are -1 in the build without shadows).
    struct MeshUniforms {
        GLint viewProj, texST, tex, color, lit, lightDir, lightColor, ambient, cameraPos, fogColor, fogDensity,
            worldTiling;
        GLint shadowMap, shadowMatrix, shadowTexel, shadowOffset;
    };
    const MeshUniforms& meshUniforms(MeshShadows shadows) const { return meshUniforms_[static_cast<size_t>(shadows)]; }
    ShaderProgram& skyShader() { return *sky_; }
    /// Writes only depth, with the mesh program's positions; its uViewProj location.
    ShaderProgram& depthShader() { return *depth_; }
    GLint depthViewProj() const { return depthViewProj_; }
    ShaderProgram& spriteShader() { return *sprite_; }
    /// Writes the depth of the texture on unit 0 (uDepth) to every pixel, with DrawFullScreen.
    ShaderProgram& depthCopyShader() { return *depthCopy_; }

    /// Puts this frame's mesh instances on the GPU (one buffer for every group of the frame); they must stay
    /// as they are until the frame is drawn.
    void UploadInstances(const std::vector<MeshBatcher::Instance>& instances);
    /// Where DrawInstances reads instances: the frame's, or the last pass list put on the GPU.
    enum class InstanceList { Frame, Pass };
    /// Draws instances [first, first + count) of a list as a built-in shape, with the mesh program and
    /// surface uniforms that are set, its round parts cut as asked.
    void DrawInstances(PrimitiveType type, uint32_t first, uint32_t count, RenderStats& stats,
                       MeshCut cut = MeshCut::Fine, InstanceList list = InstanceList::Frame);
    /// The coarsest cut of a shape whose outline an instance of it shows within half a pixel of the true one in
    /// a view (Fine for shapes without round parts, and in a view without a pixel size).
    MeshCut CutFor(PrimitiveType shape, const MeshBatcher::Instance& instance, const ViewDetail& view) const;
    /// Starts a pass list: the frame's instances that can reach into the view volume of this matrix (world →
    /// clip space, perspective or orthographic), added a range at a time.
    void BeginPassList(const Matrix4x4& viewProj);
    /// The radius of the sphere round an instance of a built-in shape, at its origin (every cut of it lies within
    /// it): the shape's own, scaled by the instance's longest axis.
    float InstanceRadius(PrimitiveType shape, const MeshBatcher::Instance& instance) const;
    /// Adds those of the frame's instances [first, first + count), of this shape, that can reach into the
    /// pass's view and, given `wanted` (a flag per frame instance), are wanted; where they lie in the pass list
    /// (their count may be 0), sorted by the cut `view` asks for (CutFor), the finest first.
    MeshBatcher::ShapeRange AddToPassList(PrimitiveType shape, uint32_t first, uint32_t count,
                                          const std::vector<uint8_t>* wanted = nullptr, const ViewDetail& view = {});
    /// Puts the pass list on the GPU.
    void UploadPassList();
    /// Takes the static batches and their shadow casters to the GPU when their version differs from the
    /// one there, their triangles sorted into squares of the ground so that a pass draws only the squares
    /// it can see.
    void UploadStatic(const std::vector<MeshBatcher::StaticBatch>& batches, const MeshBatcher::StaticBatch& casters,
                      uint64_t version);
    /// Picks the squares of static geometry that reach into the view volume of this matrix (world → clip
    /// space, perspective or orthographic): what DrawStatic and DrawStaticCasters draw until the next call.
    void CullStatic(const Matrix4x4& viewProj);
    /// Draws the picked squares of static batch `index` (world-space geometry) with the mesh program and
    /// surface uniforms set.
    void DrawStatic(size_t index, RenderStats& stats);
    /// Draws the picked squares of every static shadow caster in one call whatever their surfaces (for
    /// depth-only passes).
    void DrawStaticCasters(RenderStats& stats);
    /// Draws one triangle over the whole target (the sky, depth copies).
    void DrawFullScreen(RenderStats& stats);

    /// The GL texture of a texture asset, uploaded (again) when new or changed.
    GLuint TextureFor(const std::shared_ptr<Texture>& texture);
    /// 1 × 1 white.
    GLuint white() const { return white_; }
    /// A soft round dot, the default particle.
    GLuint softDot() const { return softDot_; }

    /// Starts a batch drawn with this matrix (clip from the vertices' space) and blend mode.
    void BeginBatch(const Matrix4x4& mvp, BlendMode blend);
    /// Adds a triangle with a texture (0: white); a texture other than the batch's flushes what came before,
    /// white goes with any.
    void BatchTriangle(GLuint texture, const BatchVertex& a, const BatchVertex& b, const BatchVertex& c);
    /// Adds a quad (two triangles a-b-c, a-c-d).
    void BatchQuad(GLuint texture, const BatchVertex& a, const BatchVertex& b, const BatchVertex& c,
                   const BatchVertex& d);
    /// Draws what is batched.
    void Flush(RenderStats& stats);
    /// Changes the blend mode (flushing first).
    void SetBlend(BlendMode blend, RenderStats& stats);

    /// Forgets textures whose assets are gone.
    void SweepTextures();

private:
    struct GpuMesh {
        GLuint vao = 0, vbo = 0, ebo = 0;
        GLsizei count = 0;
    };
    struct CachedTexture {
        std::weak_ptr<Texture> asset;
        GLuint id = 0;
        uint64_t version = 0;
    };
    static GLuint MakeTexture(int w, int h, const uint8_t* rgba, bool bilinear, bool repeat);
    static void UploadMesh(GpuMesh& g, const std::vector<MeshVertex>& vertices, const std::vector<uint32_t>& indices);
    static void FreeMesh(GpuMesh& g);
    static void BindWorldMesh(const GpuMesh& g);
    // Static triangles of one square of ground (or every wide one) in one merged mesh: a range of its indices.
    struct SquareRange {
        uint32_t square = 0;  // index into squares_
        uint32_t first = 0, count = 0;
    };
    // A merged mesh on the GPU, its indices in runs by square.
    struct StaticMesh {
        GpuMesh mesh;
        std::vector<SquareRange> ranges;
    };
    // Bounds of a square's static triangles, all meshes together, world space.
    struct SquareBounds {
        Vector3 min, max;
    };
    void DrawPicked(const StaticMesh& m, RenderStats& stats);

    std::array<std::unique_ptr<ShaderProgram>, 3> mesh_;  // by MeshShadows
    std::unique_ptr<ShaderProgram> depth_, depthCopy_, sky_, sprite_;
    GLint depthViewProj_ = -1;
    std::array<MeshUniforms, 3> meshUniforms_{};
    std::array<std::array<GpuMesh, kPrimitiveShapes>, kMeshCuts> meshes_{};  // by cut, then shape
    GLuint instanceVbo_ = 0;
    const std::vector<MeshBatcher::Instance>* frameInstances_ = nullptr;
    std::array<float, kPrimitiveShapes> shapeRadius_{};  // of the sphere round each built-in shape, at the origin
    std::array<bool, kPrimitiveShapes> round_{};         // the shape's cuts differ
    GLuint passVbo_ = 0;
    std::vector<MeshBatcher::Instance> pass_;
    std::array<std::vector<MeshBatcher::Instance>, kMeshCuts - 1> passCut_;  // scratch: the range's coarser ones
    std::array<Vector4, 6> passPlanes_{};  // of the pass's view volume, facing in, normals of unit length
    std::vector<StaticMesh> static_;
    StaticMesh casters_;                 // every static shadow caster
    std::vector<SquareBounds> squares_;  // square 0 holds the triangles wider than a square
    std::vector<uint8_t> picked_;        // squares_ seen by the last CullStatic
    std::vector<GLsizei> multiCounts_;   // scratch lists of one draw of picked squares
    std::vector<const void*> multiOffsets_;
    uint64_t staticVersion_ = 0;
    GLuint emptyVao_ = 0;
    GLuint batchVao_ = 0, batchVbo_ = 0;
    std::vector<BatchVertex> batch_;
    GLuint batchTexture_ = 0;  // the texture of what is batched; 0 while all of it is white
    BlendMode blend_ = BlendMode::Alpha;
    int pendingCalls_ = 0;  // draws flushed by a texture change, counted at the next Flush
    int pendingTriangles_ = 0;
    std::unordered_map<const Texture*, CachedTexture> textures_;
    GLuint white_ = 0, softDot_ = 0;
};

}  // namespace mm::render
