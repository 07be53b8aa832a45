#pragma once
// MeshRenderer: draws a built-in shape, or a composite model from content, with the object's transform.
#include <memory>

#include "platform/render/Mesh.h"
#include "platform/render/Model.h"
#include "platform/render/Renderer.h"

namespace mm {

/// A drawn shape or model.
class MeshRenderer : public Renderer {
public:
    PrimitiveType mesh = PrimitiveType::Cube;  ///< the shape drawn when there is no model
    std::shared_ptr<Model> model;              ///< a composite model; its parts replace `mesh`

    /// The material a model part (or the shape, slot 0) is drawn with: the renderer's slot, else the
    /// model's own material for that slot, else null (plain white).
    std::shared_ptr<Material> MaterialForSlot(size_t slot) const;

    /// A model's renderer without materials of its own takes the model's.
    void Awake() override;
    static void Describe(TypeInfo<MeshRenderer>& t);
};

}  // namespace mm
