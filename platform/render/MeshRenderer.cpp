/*
 * Settles which material each slot of a renderer is drawn with, and gives a renderer without
 * materials its model's list when it wakes.
 */
#include "platform/render/MeshRenderer.h"

namespace mm {

std::shared_ptr<Material> MeshRenderer::MaterialForSlot(size_t slot) const {
    // A null entry falls through to the model's material, just as a missing one does.
    if (slot < sharedMaterials.size() && sharedMaterials[slot]) return sharedMaterials[slot];
    if (model && slot < model->materials.size()) return model->materials[slot];
    return nullptr;
}

void MeshRenderer::Awake() {
    if (model && sharedMaterials.empty()) SetMaterials(model->materials);
}

void MeshRenderer::Describe(TypeInfo<MeshRenderer>& t) {
    t.Base<Renderer>()
        .Field("mesh", &MeshRenderer::mesh)
        .Field("model", &MeshRenderer::model)
        .Field("isStatic", &MeshRenderer::isStatic);
}

}  // namespace mm
