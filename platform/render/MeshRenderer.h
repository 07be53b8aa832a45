#pragma once
// MeshRenderer: draws a built-in shape, or a composite model from content, with the object's transform.
// A static renderer (buildings, roads, props) is drawn from geometry merged with the other static ones of
// its surface; moving, re-skinning or switching it off is allowed and rebuilds that geometry.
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
    /// Stays where it is: merged with the other static renderers. One that moves is drawn on its own
    /// until it has stood still for half a second of frames. Default false.
    bool isStatic = false;

    /// The material a model part (or the shape, slot 0) is drawn with: the renderer's slot, else the
    /// model's own material for that slot, else null (plain white).
    std::shared_ptr<Material> MaterialForSlot(size_t slot) const;

    /// A model's renderer without materials of its own takes the model's.
    void Awake() override;
    static void Describe(TypeInfo<MeshRenderer>& t);
};

}  // namespace mm
