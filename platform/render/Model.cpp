/*
 * Builds a Model from content JSON, checking it on the way so that a fault stops the load with an
 * error naming the place. LoadAsset tests the path and hands the parsed file to FromJson, which
 * passes each entry of the parts array to ReadPart. Materials are read before parts, because a
 * part's slot index is checked against their number.
 */
#include "platform/render/Model.h"

#include <filesystem>

#include "platform/core/Content.h"
#include "platform/core/ContentRead.h"

namespace mm {
namespace {

ModelPart ReadPart(const Json& j, const ReadContext& ctx, size_t materialCount) {
    if (!j.is_object()) ctx.Fail("a model part is an object { \"shape\": ..., \"position\": ..., \"material\": ... }");
    CheckKeys(j, ctx, "a model part", {"name", "shape", "position", "rotation", "scale", "material"});
    ModelPart p;
    bool hasShape = false;
    for (auto& [key, value] : j.items()) {
        const ReadContext at = ctx.Child(key);
        if (key == "name")
            FieldCodec<std::string>::Read(p.name, value, at);
        else if (key == "shape") {
            FieldCodec<PrimitiveType>::Read(p.shape, value, at);
            hasShape = true;
        } else if (key == "position")
            FieldCodec<Vector3>::Read(p.position, value, at);
        else if (key == "rotation")
            FieldCodec<Quaternion>::Read(p.rotation, value, at);
        else if (key == "scale")
            FieldCodec<Vector3>::Read(p.scale, value, at);
        else if (key == "material") {
            FieldCodec<int>::Read(p.material, value, at);
            // The negative test comes first, since a negative int cast to size_t would become a
            // huge number. With 2 materials, slots 0 and 1 pass and 2 fails.
            if (p.material < 0 || static_cast<size_t>(p.material) >= materialCount)
                at.Fail("material slot " + std::to_string(p.material) + " does not exist (the model has " +
                        std::to_string(materialCount) + (materialCount == 1 ? " material)" : " materials)"));
        }
    }
    // Shape is the one key a part must have. The others keep ModelPart's defaults, so a part
    // without a material uses slot 0.
    if (!hasShape) ctx.Fail("a part needs a \"shape\" (Cube, Sphere, Capsule, Cylinder, Plane or Quad)");
    return p;
}

}  // namespace

std::shared_ptr<Model> Model::FromJson(const Json& j, const std::string& file) {
    const ReadContext ctx = FileContext(file);
    if (!j.is_object()) ctx.Fail("a model file holds an object { \"materials\": [...], \"parts\": [...] }");
    auto m = std::make_shared<Model>();
    CheckKeys(j, ctx, "a model", {"materials", "parts"});
    if (j.contains("materials"))
        FieldCodec<std::vector<std::shared_ptr<Material>>>::Read(m->materials, j["materials"], ctx.Child("materials"));
    // Catches both a missing key and an empty array, which also guarantees that the default slot 0
    // exists.
    if (m->materials.empty()) ctx.Child("materials").Fail("a model needs at least one material");
    if (!j.contains("parts")) ctx.Fail("a model needs \"parts\"");
    const Json& parts = j["parts"];
    const ReadContext at = ctx.Child("parts");
    detail::ExpectType(parts, parts.is_array(), "an array of parts", at);
    if (parts.empty()) at.Fail("a model needs at least one part");
    for (size_t i = 0; i < parts.size(); ++i) m->parts.push_back(ReadPart(parts[i], at.Child(i), m->materials.size()));
    m->path = file;
    // Drops the folder and the last extension: "models/Robot.json" gives "Robot".
    m->name = std::filesystem::path(file).stem().string();
    return m;
}

std::shared_ptr<Model> Model::LoadAsset(const std::string& path) {
    if (!path.ends_with(".json")) throw ContentError("model \"" + path + "\": expected a .json model file");
    if (!ContentFileExists(path)) throw ContentError("model \"" + path + "\": no such file in the content folder");
    return FromJson(LoadContentJson(path), path);
}

}  // namespace mm
