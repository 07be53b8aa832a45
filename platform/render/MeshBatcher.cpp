/*
 * Sorts the frame's mesh parts into what is drawn together. Each Gather counts as a frame: it
 * checks the members of the static batches, then walks the renderers, merging static ones that
 * have stayed still and passing the parts of the rest to AddInstance. That counts opaque parts
 * into groups of equal shape and surface, and lists blended ones, or all when batching is off, one
 * by one. RebuildStatic remakes the merged meshes when staticDirty_ is set, and last the instances
 * are laid out in one array. Members, batches and the waiting list carry over between frames.
 */
#include "platform/render/MeshBatcher.h"

#include <cstring>

#include "platform/core/Engine.h"
#include "platform/core/Transform.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"

namespace mm::render {
namespace {

// Frames between sweeps of the bookkeeping of renderers and textures that are gone.
constexpr uint64_t kSweepEvery = 300;

// Index in the high half, generation in the low: index 3, generation 2 gives 3 * 2^32 + 2. An id
// that reuses an index with a new generation so gets a different key.
uint64_t KeyOfId(ObjectId id) {
    return (static_cast<uint64_t>(id.index) << 32) | id.generation;
}

// The upper 3 x 3 of the inverse transpose: turns normals as the matrix turns surfaces.
Matrix4x4 NormalMatrix(const Matrix4x4& world) {
    // A shape stretched to twice its width shows why: the slope along (1, -1, 0) becomes (2, -1,
    // 0), and its normal (1, 1, 0) becomes (0.5, 1, 0), still at right angles. The plain matrix
    // would give (2, 1, 0), which is not.
    return world.Inverse().Transpose();
}

void WriteInstance(MeshBatcher::Instance& out, const Matrix4x4& world) {
    std::memcpy(out.model, world.m, sizeof out.model);
    const Matrix4x4 n = NormalMatrix(world);
    // Packed column by column without padding: row 0 of column 1 lands at index 3.
    for (int column = 0; column < 3; ++column)
        for (int row = 0; row < 3; ++row) out.normal[column * 3 + row] = n.Get(row, column);
}

// How a part's transform turns its shape's triangles: above 0 they keep facing the way they did, below 0
// they are mirrored (turned inside out), at 0 squashed flat.
float Handedness(const Matrix4x4& world) {
    // The determinant of the upper 3 x 3; the translation plays no part. Scaling by (-1, 1, 1)
    // gives -1, but (-1, -1, 1) gives 1, since two mirrorings make a half turn.
    const float a = world.Get(0, 0), b = world.Get(0, 1), c = world.Get(0, 2);
    const float d = world.Get(1, 0), e = world.Get(1, 1), f = world.Get(1, 2);
    const float g = world.Get(2, 0), h = world.Get(2, 1), i = world.Get(2, 2);
    return a * (e * i - f * h) - b * (d * i - f * g) + c * (d * h - e * g);
}

// Only the front faces of this shape under this transform need drawing.
bool OneSided(const MeshData& mesh, const Matrix4x4& world) {
    return mesh.closed && Handedness(world) > 0;
}

// Appends the shape's triangles, moved into the world by `world`, so that every one faces out: a mirrored
// part's turned round, an open shape's (or a flattened part's) once each way.
void AppendFacingOut(std::vector<MeshVertex>& vertices, std::vector<uint32_t>& indices, const MeshData& mesh,
                     const Matrix4x4& world, bool withNormals) {
    const Matrix4x4 normal = withNormals ? NormalMatrix(world) : Matrix4x4();
    // Taken before the vertices are added, because the shape's indices count from its own first
    // vertex: with 24 already there, index 2 becomes 26.
    const auto base = static_cast<uint32_t>(vertices.size());
    for (const MeshVertex& v : mesh.vertices)
        vertices.push_back(withNormals
                               ? MeshVertex{world.MultiplyPoint3x4(v.position), normal.MultiplyVector(v.normal), v.uv}
                               : MeshVertex{world.MultiplyPoint3x4(v.position), {}, {}});
    const float hand = Handedness(world);
    // Turning round cannot help an open or flattened shape, which can be seen from both sides, so
    // each triangle costs six indices here. Both copies share their vertices, and with them the
    // normals.
    const bool bothWays = !mesh.closed || hand == 0;
    for (size_t t = 0; t + 2 < mesh.indices.size(); t += 3) {
        const uint32_t a = base + mesh.indices[t], b = base + mesh.indices[t + 1], c = base + mesh.indices[t + 2];
        if (bothWays) {
            indices.insert(indices.end(), {a, b, c, a, c, b});
        } else if (hand < 0) {
            indices.insert(indices.end(), {a, c, b});
        } else {
            indices.insert(indices.end(), {a, b, c});
        }
    }
}

}  // namespace

bool MeshBatcher::TextureOpaque(const std::shared_ptr<Texture>& texture) {
    OpacityEntry& e = opacity_[texture.get()];
    // Entries are found by address, which a new texture may take over from a dead one; the weak
    // pointer tells them apart, and the version catches changed pixels. A new entry holds an empty
    // pointer, so it is worked out at once.
    if (e.texture.lock() != texture || e.version != texture->version()) {
        e.texture = texture;
        e.version = texture->version();
        e.opaque = true;
        const std::vector<uint8_t>& px = texture->pixels();
        // Looks at every fourth byte, the alpha of each pixel, and stops at the first below 255. A
        // texture without pixels counts as opaque.
        for (size_t i = 3; i < px.size() && e.opaque; i += 4) e.opaque = px[i] == 255;
    }
    return e.opaque;
}

// The key holds the texture as a bare pointer, so a caller that keeps the key takes the owning
// pointer through `texture`. A null material gives the default key and leaves `texture` untouched.
SurfaceKey MeshBatcher::KeyOf(const Material* m, std::shared_ptr<Texture>* texture) {
    SurfaceKey key;
    if (!m) return key;
    std::shared_ptr<Texture> tex = m->mainTexture();
    key.texture = tex.get();
    key.textureST = {m->mainTextureScale.x, m->mainTextureScale.y, m->mainTextureOffset.x, m->mainTextureOffset.y};
    key.color = m->color;
    key.lit = m->shader == "Standard";
    key.worldTiling = m->GetFloat("_WorldTiling", 0);
    key.transparent = m->color.a < 1 || (tex && !TextureOpaque(tex));
    if (texture) *texture = std::move(tex);
    return key;
}

// One blended slot keeps the whole object out of the batches. On false, `out` holds only the slots
// before it.
bool MeshBatcher::SlotsOf(MeshRenderer& r, std::vector<SurfaceKey>& out) {
    out.clear();
    const size_t slots = r.model ? r.model->materials.size() : 1;
    for (size_t slot = 0; slot < slots; ++slot) {
        const SurfaceKey key = KeyOf(r.MaterialForSlot(slot).get());
        if (key.transparent) return false;
        out.push_back(key);
    }
    return true;
}

void MeshBatcher::Gather(const Engine& engine, bool batching) {
    ++frame_;
    opaque_.clear();
    ordered_.clear();
    shapes_.clear();
    items_.clear();
    instances_.clear();
    orderedData_.clear();

    if (batching) {
        // Members that are gone, switched off, moved or changed: the batches are built again without them
        // (or with their new look).
        for (size_t i = 0; i < members_.size();) {
            Member& m = members_[i];
            MeshRenderer* r = m.renderer.Get();
            const bool drop = !r || !r->isActiveAndEnabled() || !r->isStatic;
            const bool moved = !drop && r->transform()->version() != m.transformVersion;
            if (drop || moved) {
                // Erasing a member shifts those after it, so the positions in memberIndex_ are out
                // of date until RebuildStatic writes them anew. Until then only the presence of a
                // key may be relied on.
                memberIndex_.erase(KeyOfId(m.renderer.id()));
                // Puts it on the waiting list with no still frames, so the walk below does not
                // take it for a newcomer and merge it again at once.
                if (moved) waiting_[KeyOfId(m.renderer.id())] = {r->transform()->version(), 0, frame_};
                members_.erase(members_.begin() + static_cast<std::ptrdiff_t>(i));
                staticDirty_ = true;
                continue;
            }
            if (!SlotsOf(*r, scratchSlots_)) {  // it blends now: drawn in order from now on
                memberIndex_.erase(KeyOfId(m.renderer.id()));
                members_.erase(members_.begin() + static_cast<std::ptrdiff_t>(i));
                staticDirty_ = true;
                continue;
            }
            if (r->model.get() != m.model || r->mesh != m.mesh || scratchSlots_ != m.slots) staticDirty_ = true;
            ++i;
        }
    }

    engine.ForEachObjectOfType<MeshRenderer>([&](MeshRenderer* r) {
        if (!r->enabled()) return false;
        if (batching && r->isStatic) {
            const uint64_t id = KeyOfId(r->id());
            if (memberIndex_.count(id)) return false;  // drawn by its batch
            const uint64_t version = r->transform()->version();
            auto [it, fresh] = waiting_.try_emplace(id);
            Waiting& w = it->second;
            if (fresh) {
                w.stillFrames = kSettleFrames;  // never seen moving: merged at once
            } else if (version != w.transformVersion) {
                w.stillFrames = 0;
            } else {
                ++w.stillFrames;
            }
            w.transformVersion = version;
            w.seenFrame = frame_;
            // A renderer that is still but blends stays on the waiting list and is drawn by
            // itself, and is merged once its slots turn opaque.
            if (w.stillFrames >= kSettleFrames && SlotsOf(*r, scratchSlots_)) {
                memberIndex_[id] = members_.size();
                members_.push_back({r, version, r->model.get(), r->mesh, scratchSlots_});
                waiting_.erase(it);
                staticDirty_ = true;
                return false;
            }
        }
        AddParts(*r, batching);
        return false;
    });

    if (batching && staticDirty_) RebuildStatic();

    // Each group's instances side by side, the groups of one shape next to each other, then the parts
    // drawn one by one. The groups keep their order of drawing; only where their instances lie changes.
    uint32_t next = 0;
    // Places are given shape by shape. With groups of 2 cubes, 3 spheres and 1 cube, the spheres
    // start at 0, the cubes at 3 and 5, and the parts drawn one by one at 6.
    fill_.resize(opaque_.size());
    shapes_.clear();
    for (size_t s = 0; s < kPrimitiveShapes; ++s) {
        const auto shape = static_cast<PrimitiveType>(s);
        const uint32_t start = next;
        for (size_t g = 0; g < opaque_.size(); ++g) {
            if (opaque_[g].shape != shape) continue;
            opaque_[g].first = fill_[g] = next;
            next += opaque_[g].count;
        }
        if (next > start) {
            bool twoSided = false;
            // A shape's range covers several groups, so one two-sided group makes the whole range
            // two-sided.
            for (const Group& g : opaque_) twoSided = twoSided || (g.shape == shape && g.twoSided);
            shapes_.push_back({shape, start, next - start, twoSided});
        }
    }
    instances_.resize(next + orderedData_.size());
    // fill_ moves on with each instance written, while the group's `first` stays at its start.
    for (const Item& item : items_) instances_[fill_[item.group]++] = item.data;
    for (size_t i = 0; i < ordered_.size(); ++i) {
        ordered_[i].first = next + static_cast<uint32_t>(i);
        instances_[ordered_[i].first] = orderedData_[i];
    }

    if (frame_ % kSweepEvery == 0) {
        // Keeps what was seen in this frame or the last: at frame 600, an entry seen in 599 stays
        // and one from 598 goes.
        std::erase_if(waiting_, [&](const auto& e) { return e.second.seenFrame + 1 < frame_; });
        std::erase_if(opacity_, [](const auto& e) { return e.second.texture.expired(); });
    }
}

void MeshBatcher::AddParts(MeshRenderer& r, bool grouped) {
    const Matrix4x4 world = r.transform()->localToWorldMatrix();
    if (r.model) {
        for (const ModelPart& part : r.model->parts)
            AddInstance(part.shape, world * part.LocalMatrix(),
                        r.MaterialForSlot(static_cast<size_t>(part.material)).get(), grouped, r.isStatic);
    } else {
        AddInstance(r.mesh, world, r.MaterialForSlot(0).get(), grouped, r.isStatic);
    }
}

void MeshBatcher::AddInstance(PrimitiveType shape, const Matrix4x4& world, const Material* m, bool grouped,
                              bool fineCut) {
    std::shared_ptr<Texture> texture;
    const SurfaceKey key = KeyOf(m, &texture);
    Instance data;
    WriteInstance(data, world);
    const bool twoSided = key.transparent || !OneSided(BuiltinMesh(shape), world);
    if (!grouped || key.transparent) {
        // ordered_ and orderedData_ grow together, since Gather pairs them by index.
        ordered_.push_back({shape, key, std::move(texture), 0, 1, twoSided, fineCut});
        orderedData_.push_back(data);
        return;
    }
    // Parts of one model mostly follow each other with the same surface: look at the last group first.
    uint32_t g = lastGroup_ < opaque_.size() && opaque_[lastGroup_].shape == shape && opaque_[lastGroup_].key == key
                     ? lastGroup_
                     : static_cast<uint32_t>(opaque_.size());
    // g equal to the number of groups means none found yet, so the search is skipped when the last
    // group fitted.
    for (uint32_t i = 0; g == opaque_.size() && i < opaque_.size(); ++i)
        if (opaque_[i].shape == shape && opaque_[i].key == key) g = i;
    if (g == opaque_.size()) opaque_.push_back({shape, key, std::move(texture), 0, 0, false});
    ++opaque_[g].count;
    opaque_[g].twoSided = opaque_[g].twoSided || twoSided;
    items_.push_back({g, data});
    lastGroup_ = g;
}

// Starts from nothing, so a change to one member costs the merging of them all.
void MeshBatcher::RebuildStatic() {
    staticDirty_ = false;
    ++staticVersion_;
    batches_.clear();
    casters_.vertices.clear();
    casters_.indices.clear();
    memberIndex_.clear();
    auto append = [&](PrimitiveType shape, const Matrix4x4& world, const Material* material) {
        std::shared_ptr<Texture> texture;
        const SurfaceKey key = KeyOf(material, &texture);
        StaticBatch* batch = nullptr;
        // Searched anew for each part, as adding a batch may move the others and leave an older
        // pointer dangling.
        for (StaticBatch& b : batches_)
            if (b.key == key) batch = &b;
        if (!batch) batch = &batches_.emplace_back(StaticBatch{key, std::move(texture), {}, {}});
        AppendFacingOut(batch->vertices, batch->indices, BuiltinMesh(shape), world, true);
        // Shadow casters go into one mesh whatever their surface, with positions only.
        AppendFacingOut(casters_.vertices, casters_.indices, CoarseMesh(shape), world, false);
    };
    for (size_t i = 0; i < members_.size(); ++i) {
        Member& m = members_[i];
        MeshRenderer& r = *m.renderer.Get();  // checked by Gather this frame
        memberIndex_[KeyOfId(m.renderer.id())] = i;
        // Records what was merged, for Gather to compare with next frame; an outdated look would
        // set off a rebuild every frame.
        m.transformVersion = r.transform()->version();
        m.model = r.model.get();
        m.mesh = r.mesh;
        SlotsOf(r, m.slots);
        const Matrix4x4 world = r.transform()->localToWorldMatrix();
        if (r.model) {
            for (const ModelPart& part : r.model->parts)
                append(part.shape, world * part.LocalMatrix(),
                       r.MaterialForSlot(static_cast<size_t>(part.material)).get());
        } else {
            append(r.mesh, world, r.MaterialForSlot(0).get());
        }
    }
}

}  // namespace mm::render
