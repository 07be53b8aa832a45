#pragma once
// MeshBatcher: turns the scene's mesh renderers into few draws, without touching GL.
//  - Static renderers (MeshRenderer::isStatic: buildings, roads, props) are merged into one world-space
//    triangle list per surface; the list is rebuilt when a member is moved, switched off, destroyed,
//    re-skinned or re-shaped, or when a new static renderer appears. One that moved leaves the merged
//    geometry and is drawn with the moving things until it has stood still for kSettleFrames frames.
//  - Every other opaque part is an instance of its built-in shape: one draw per shape and surface.
//  - Parts that blend with what is behind them (a colour or texture that is not opaque) are drawn one by
//    one, after everything opaque, in hierarchy order.
// With batching off, every part is drawn on its own in hierarchy order, as a plain renderer does: the
// picture the batched drawing must match.
#include <array>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/render/Mesh.h"
#include "platform/render/Texture.h"

namespace mm {
class Engine;
class Material;
class MeshRenderer;
}  // namespace mm

namespace mm::render {

/// How a surface is drawn, by value: parts whose materials agree on all of it share a draw.
struct SurfaceKey {
    const Texture* texture = nullptr;  ///< main texture; null draws plain white
    Vector4 textureST{1, 1, 0, 0};     ///< tiling (x, y) and offset (z, w) of the texture
    Color color = Color::white();      ///< main colour
    bool lit = true;                   ///< shaded by the light ("Standard"), else unlit
    bool transparent = false;          ///< blends with what is behind: drawn after the opaque, in order
    float worldTiling = 0;             ///< above 0: the texture is laid out by world position, this many metres a tile
    bool operator==(const SurfaceKey&) const = default;
};

/// The mesh draws of one frame.
class MeshBatcher {
public:
    /// Frames a static renderer that moved must stand still before it is merged again.
    static constexpr int kSettleFrames = 30;

    /// Per-instance data as the shader reads it: the model matrix and the normal matrix, column-major.
    struct Instance {
        float model[16];
        float normal[9];
    };
    /// Instances [first, first + count) of one shape drawn with one surface.
    struct Group {
        PrimitiveType shape = PrimitiveType::Cube;
        SurfaceKey key;
        std::shared_ptr<Texture> texture;  ///< keeps the key's texture alive while it is drawn
        uint32_t first = 0;
        uint32_t count = 0;
        /// Both faces of its triangles must be drawn: the shape is open, the surface lets what is behind show
        /// through, or an instance is mirrored or squashed flat (its triangles no longer face out).
        bool twoSided = false;
        /// A part of a static renderer drawn on its own: cut finely however small it looks, as it is in the
        /// merged geometry when batching.
        bool fineCut = false;
    };
    /// The instances of every opaque group of one shape, which lie side by side: whatever their surfaces,
    /// they cast their shadow in one draw.
    struct ShapeRange {
        PrimitiveType shape = PrimitiveType::Cube;
        uint32_t first = 0;
        uint32_t count = 0;
        bool twoSided = false;  ///< one of its groups is
        /// In a pass list: how many of them are drawn with each cut, in that order (the finest first).
        std::array<uint32_t, kMeshCuts> byCut{};
    };
    /// Static parts of one surface, merged in world space (normals by the normal matrix, unnormalised). Every
    /// triangle faces out: those of mirrored parts are turned round, and those of open shapes (or parts squashed
    /// flat) come twice, once each way, so that only back faces need to be left out.
    struct StaticBatch {
        SurfaceKey key;
        std::shared_ptr<Texture> texture;
        std::vector<MeshVertex> vertices;
        std::vector<uint32_t> indices;
    };

    /// Gathers the enabled mesh renderers of the engine's active objects for this frame.
    void Gather(const Engine& engine, bool batching);

    /// Static geometry, one batch per surface.
    const std::vector<StaticBatch>& staticBatches() const { return batches_; }
    /// Every static part in one triangle list, world space, round shapes cut coarsely: the shadow casters
    /// (their triangles face out as the batches' do).
    const StaticBatch& staticCasters() const { return casters_; }
    /// Bumped each time the static batches are rebuilt (their GPU copy follows it).
    uint64_t staticVersion() const { return staticVersion_; }
    /// Renderers merged into the static batches now.
    size_t staticMembers() const { return members_.size(); }
    /// Opaque instanced groups, in order of first appearance.
    const std::vector<Group>& opaqueGroups() const { return opaque_; }
    /// The opaque groups' instances by shape (shapes without any left out).
    const std::vector<ShapeRange>& opaqueShapes() const { return shapes_; }
    /// Parts drawn one by one with blending after the opaque ones (everything, with batching off).
    const std::vector<Group>& orderedGroups() const { return ordered_; }
    /// The instance data every group indexes into.
    const std::vector<Instance>& instances() const { return instances_; }

    /// The surface a material gives (null: plain white, lit).
    SurfaceKey KeyOf(const Material* m, std::shared_ptr<Texture>* texture = nullptr);

private:
    // A static renderer merged into the batches, as it was when they were built.
    struct Member {
        Ref<MeshRenderer> renderer;
        uint64_t transformVersion = 0;
        const void* model = nullptr;
        PrimitiveType mesh = PrimitiveType::Cube;
        std::vector<SurfaceKey> slots;  // surface of each material slot the renderer draws
    };
    // A static renderer not merged now: counts the frames it has stood still.
    struct Waiting {
        uint64_t transformVersion = 0;
        int stillFrames = 0;
        uint64_t seenFrame = 0;
    };
    // A part waiting to be put into its group.
    struct Item {
        uint32_t group;
        Instance data;
    };
    struct OpacityEntry {
        std::weak_ptr<Texture> texture;
        uint64_t version = 0;
        bool opaque = true;
    };

    bool TextureOpaque(const std::shared_ptr<Texture>& texture);
    bool SlotsOf(MeshRenderer& r, std::vector<SurfaceKey>& out);
    bool MemberStillValid(Member& m);
    void RebuildStatic();
    void AddParts(MeshRenderer& r, bool grouped);
    void AddInstance(PrimitiveType shape, const Matrix4x4& world, const Material* m, bool grouped, bool fineCut);

    std::vector<StaticBatch> batches_;
    StaticBatch casters_;
    uint64_t staticVersion_ = 0;
    std::vector<Member> members_;
    std::unordered_map<uint64_t, size_t> memberIndex_;  // renderer id -> index into members_
    std::unordered_map<uint64_t, Waiting> waiting_;     // renderer id -> stillness count
    bool staticDirty_ = false;
    uint64_t frame_ = 0;

    std::vector<Group> opaque_, ordered_;
    std::vector<ShapeRange> shapes_;
    std::vector<Item> items_;            // opaque parts of this frame before they are sorted into groups
    std::vector<Instance> orderedData_;  // the parts drawn one by one, beside ordered_
    uint32_t lastGroup_ = 0;
    std::vector<Instance> instances_;
    std::vector<uint32_t> fill_;
    std::vector<SurfaceKey> scratchSlots_;
    std::unordered_map<const Texture*, OpacityEntry> opacity_;
};

}  // namespace mm::render
