/*
 * Pairs each material slot with a flag telling whether it holds the renderer's own clone. Reading
 * through material() or materials() clones a slot once, and the setters clear the flags.
 */
#include "platform/render/Renderer.h"

namespace mm {

std::shared_ptr<Material> Renderer::sharedMaterial() const {
    return sharedMaterials.empty() ? nullptr : sharedMaterials.front();
}

void Renderer::SetSharedMaterial(std::shared_ptr<Material> m) {
    if (sharedMaterials.empty()) sharedMaterials.resize(1);
    sharedMaterials[0] = std::move(m);
    if (!owned_.empty()) owned_[0] = false;
}

std::shared_ptr<Material> Renderer::OwnedSlot(size_t slot) {
    // The slots are public and can be filled without touching the flags, so missing flags are
    // added as not owned. The slot must exist, which both callers ensure.
    if (owned_.size() < sharedMaterials.size()) owned_.resize(sharedMaterials.size(), false);
    if (!owned_[slot]) {
        if (sharedMaterials[slot]) sharedMaterials[slot] = sharedMaterials[slot]->Clone();
        // An empty slot stays unowned, so a material put there later is still cloned.
        owned_[slot] = sharedMaterials[slot] != nullptr;
    }
    return sharedMaterials[slot];
}

std::shared_ptr<Material> Renderer::material() {
    return sharedMaterials.empty() ? nullptr : OwnedSlot(0);
}

std::vector<std::shared_ptr<Material>> Renderer::materials() {
    for (size_t i = 0; i < sharedMaterials.size(); ++i) OwnedSlot(i);
    return sharedMaterials;
}

void Renderer::SetMaterials(std::vector<std::shared_ptr<Material>> m) {
    sharedMaterials = std::move(m);
    owned_.assign(sharedMaterials.size(), false);
}

void Renderer::Describe(TypeInfo<Renderer>& t) {
    t.Base<Behaviour>().Field("materials", &Renderer::sharedMaterials);
}

}  // namespace mm
