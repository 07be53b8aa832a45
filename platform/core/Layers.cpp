/*
 * Keeps one shared table of layer names and converts between names, layer numbers and 32-bit
 * masks. ReadLayerNames checks a JSON document and hands the result to SetLayerNames, which
 * replaces the table whole; the lookups, the list for error texts and the mask codec then read
 * that table. Names are resolved at the moment of the call, so the table must be set before
 * content with named masks is read. A mask already read keeps its bits when the names change.
 */
#include "platform/core/Layers.h"

#include "platform/core/ContentRead.h"
#include "platform/core/Log.h"

namespace mm {
namespace {

// Built on first use, so a lookup before any table is loaded still finds layer 0 as "Default".
std::map<int, std::string>& Table() {
    static std::map<int, std::string> table{{0, "Default"}};
    return table;
}

}  // namespace

void SetLayerNames(std::map<int, std::string> names) {
    if (!names.count(0)) names[0] = "Default";
    Table() = std::move(names);
}

void ReadLayerNames(const Json& doc, const std::string& file) {
    ReadContext ctx;
    ctx.file = file;
    if (!doc.is_object()) ctx.Fail("expected an object with \"layers\"");
    CheckKeys(doc, ctx, "the layer table", {"layers"});
    if (!doc.contains("layers")) ctx.Fail("missing \"layers\"");
    const Json& layers = doc["layers"];
    const ReadContext at = ctx.Child("layers");
    if (!layers.is_object())
        at.Fail("expected an object of \"number\": \"name\", found " + detail::JsonTypeName(layers));
    std::map<int, std::string> names;
    for (auto& [key, value] : layers.items()) {
        const ReadContext here = at.Child(key);
        int layer = -1;
        // At most two digits reach stoi, so it cannot overflow. "7" gives 7; "-1", "x" and "100"
        // leave layer at -1, and "32" is stopped by the range check below.
        if (key.find_first_not_of("0123456789") == std::string::npos && !key.empty() && key.size() <= 2)
            layer = std::stoi(key);
        if (layer < 0 || layer >= kLayerCount) here.Fail("\"" + key + "\" is not a layer number 0..31");
        if (!value.is_string() || value.get<std::string>().empty())
            here.Fail("expected a layer name, found " + detail::JsonTypeName(value));
        const std::string name = value.get<std::string>();
        for (auto& [other, otherName] : names)
            if (otherName == name)
                here.Fail("layer name \"" + name + "\" is already used by layer " + std::to_string(other));
        names[layer] = name;
    }
    // Installed only after every entry has passed, so a failed read leaves the previous names in
    // force.
    SetLayerNames(std::move(names));
}

int LayerFromName(std::string_view name) {
    for (auto& [layer, n] : Table())
        if (n == name) return layer;
    return -1;
}

std::string LayerToName(int layer) {
    auto it = Table().find(layer);
    return it == Table().end() ? std::string() : it->second;
}

std::string LayerNamesList() {
    std::string out;
    for (auto& [layer, n] : Table()) out += (out.empty() ? "" : ", ") + n + " (" + std::to_string(layer) + ")";
    return out;
}

uint32_t LayerMask::GetMask(std::initializer_list<std::string_view> names) {
    uint32_t mask = 0;
    for (std::string_view n : names) {
        const int layer = LayerFromName(n);
        if (layer < 0)
            LogError("LayerMask::GetMask: no layer is named \"" + std::string(n) + "\"");
        else
            mask |= 1u << layer;
    }
    return mask;
}

void FieldCodec<LayerMask>::Read(LayerMask& v, const Json& j, const ReadContext& ctx) {
    if (j.is_number_unsigned() || (j.is_number_integer() && j.get<int64_t>() >= 0)) {
        // Checked in 64 bits before the narrowing cast, which would drop the high bits silently:
        // 4294967296 would turn into an empty mask.
        if (j.get<uint64_t>() > 0xffffffffull) ctx.Fail("a layer mask has 32 bits");
        v.value = static_cast<uint32_t>(j.get<uint64_t>());
        return;
    }
    detail::ExpectType(j, j.is_array(), "a layer mask (an array of layer names or numbers, or a number)", ctx);
    // [0, 3] gives 1 | 8 = 9; a repeated layer changes nothing, and an empty array gives 0.
    uint32_t mask = 0;
    for (size_t i = 0; i < j.size(); ++i) {
        const Json& e = j[i];
        int layer = -1;
        if (e.is_number_integer()) {
            layer = e.get<int>();
            if (layer < 0 || layer >= kLayerCount)
                ctx.Child(i).Fail("layer " + std::to_string(layer) + " is not 0..31");
        } else if (e.is_string()) {
            layer = LayerFromName(e.get<std::string>());
            if (layer < 0)
                ctx.Child(i).Fail("unknown layer \"" + e.get<std::string>() +
                                  "\" (expected one of: " + LayerNamesList() + ")");
        } else {
            ctx.Child(i).Fail("expected a layer name or number, found " + detail::JsonTypeName(e));
        }
        mask |= 1u << layer;
    }
    v.value = mask;
}

// Unnamed layers fall back to their number, a form Read also takes, so no bit is lost: with only
// layer 0 named "Default", mask 9 becomes ["Default", 3].
Json FieldCodec<LayerMask>::Write(const LayerMask& v, const WriteContext&) {
    Json out = Json::array();
    for (int layer = 0; layer < kLayerCount; ++layer)
        if (v.Contains(layer)) {
            const std::string n = LayerToName(layer);
            if (n.empty())
                out.push_back(layer);
            else
                out.push_back(n);
        }
    return out;
}

}  // namespace mm
