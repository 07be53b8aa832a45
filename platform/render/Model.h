#pragma once
// Model: a composite shape described in content, drawn by a MeshRenderer. A ".json" file:
//   { "materials": ["materials/RobotBody_robot.json", "materials/RobotJoint.json"],
//     "parts": [ { "name": "Torso", "shape": "Cube", "position": [0, 1.2, 0], "rotation": [0, 0, 0],
//                  "scale": [0.8, 1, 0.5], "material": 0 }, ... ] }
// Each part is a built-in shape with a pose relative to the model's origin and the index of a material
// slot; the slots are the renderer's materials, so re-skinning a renderer re-skins the whole model.
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Math.h"
#include "platform/core/Reflection.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"

namespace mm {

/// One piece of a model.
struct ModelPart {
    std::string name;                           ///< for logs and tools
    PrimitiveType shape = PrimitiveType::Cube;  ///< the built-in shape drawn
    Vector3 position;                           ///< metres from the model's origin
    Quaternion rotation;                        ///< written as Euler degrees
    Vector3 scale{1, 1, 1};                     ///< size multiplier of the shape
    int material = 0;                           ///< material slot, 0..materials-1
    /// The part's pose in the model's space.
    Matrix4x4 LocalMatrix() const { return Matrix4x4::TRS(position, rotation, scale); }
};

/// A shape made of parts.
class Model {
public:
    std::string name;                                  ///< file name without folder and extension
    std::string path;                                  ///< content path
    std::vector<std::shared_ptr<Material>> materials;  ///< the model's default materials, one per slot
    std::vector<ModelPart> parts;                      ///< drawn in order

    /// Loads a ".json" model under content; ContentError naming the file and field on any fault.
    static std::shared_ptr<Model> LoadAsset(const std::string& path);
    /// Reads a model from its JSON; `file` names it in errors.
    static std::shared_ptr<Model> FromJson(const Json& j, const std::string& file);
};

}  // namespace mm
