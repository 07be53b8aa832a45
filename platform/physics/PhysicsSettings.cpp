// Reading the world settings of config/physics.json.

#include "platform/core/Content.h"
#include "platform/core/ContentRead.h"
#include "platform/core/Layers.h"
#include "platform/physics/PhysicsWorld.h"

namespace mm {

namespace {

// Accepts a layer as a number or by name. The where text is the file and JSON path that opens each
// error message.
int LayerValue(const Json& j, const std::string& where) {
    if (j.is_number_integer()) {
        const int n = j.get<int>();
        if (n < 0 || n >= kLayerCount) throw ContentError(where + ": layer " + std::to_string(n) + " is not in 0..31");
        return n;
    }
    if (j.is_string()) {
        const int n = LayerFromName(j.get<std::string>());
        // A negative result marks a name that is not a known layer.
        if (n < 0)
            throw ContentError(where + ": unknown layer \"" + j.get<std::string>() + "\" (layers: " + LayerNamesList() +
                               ")");
        return n;
    }
    throw ContentError(where + ": a layer is a name or a number");
}

}  // namespace

// ------------------------------------------------------------------------------------------ settings

PhysicsSettings PhysicsSettings::FromJson(const Json& j, const std::string& file) {
    // Starts from the defaults, so a key absent from the file keeps its default value.
    PhysicsSettings s;
    if (!j.is_object()) throw ContentError(file + ": the physics settings must be a JSON object");
    // The loop below passes over a key it does not know, so misspelt keys have to be caught here.
    CheckKeys(j, FileContext(file), "the physics settings", {"gravity", "queriesHitTriggers", "ignoreLayerCollisions"});
    for (auto& [key, value] : j.items()) {
        const std::string where = file + ":/" + key;
        if (key == "gravity") {
            ReadContext ctx;
            ctx.file = file;
            ctx.jsonPath = "/gravity";
            FieldCodec<Vector3>::Read(s.gravity, value, ctx);
        } else if (key == "queriesHitTriggers") {
            if (!value.is_boolean()) throw ContentError(where + ": expected true or false");
            s.queriesHitTriggers = value.get<bool>();
        } else if (key == "ignoreLayerCollisions") {
            if (!value.is_array()) throw ContentError(where + ": expected a list of layer pairs");
            for (size_t i = 0; i < value.size(); ++i) {
                const std::string at = where + "/" + std::to_string(i);
                const Json& pair = value[i];
                if (!pair.is_array() || pair.size() != 2) throw ContentError(at + ": expected a pair of layers");
                const int a = LayerValue(pair[0], at + "/0"), b = LayerValue(pair[1], at + "/1");
                // Both directions are cleared to keep the matrix symmetric: the pair [3, 8] takes
                // bit 8 from collides[3] and bit 3 from collides[8]. A layer paired with itself
                // stops colliding with itself, and a repeated pair changes nothing.
                s.collides[a] &= ~(1u << b);
                s.collides[b] &= ~(1u << a);
            }
        }
    }
    return s;
}

// The path is where the file is read from; the name is what error messages show.
PhysicsSettings PhysicsSettings::LoadFile(const std::filesystem::path& file, const std::string& name) {
    return FromJson(ReadJsonFile(file, name, "physics settings"), name);
}

}  // namespace mm
