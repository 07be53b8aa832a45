#pragma once
// Layer names: layers are numbers 0..31, named in content/config/layers.json. A layer mask is a 32-bit set.
#include <cstdint>
#include <initializer_list>
#include <map>
#include <string>
#include <string_view>

#include "platform/core/Reflection.h"

namespace mm {

/// Number of layers; a layer is 0..kLayerCount-1.
inline constexpr int kLayerCount = 32;

/// Replaces the layer names (layer -> name); layer 0 is "Default" unless the table names it.
void SetLayerNames(std::map<int, std::string> names);
/// Reads the layer table from the JSON of config/layers.json; `file` names it in errors (ContentError).
void ReadLayerNames(const Json& doc, const std::string& file);
/// The layer of that name, or -1 when no layer has it.
int LayerFromName(std::string_view name);
/// The name of a layer, or "" when it has none.
std::string LayerToName(int layer);
/// Every named layer as "name (number)", for error texts.
std::string LayerNamesList();

/// A set of layers, one bit per layer.
struct LayerMask {
    uint32_t value = 0;  ///< bit n set = layer n included; default: no layer

    /// The bits, so a mask works where code takes a plain uint32_t.
    constexpr operator uint32_t() const { return value; }
    /// True when the layer is in the set.
    constexpr bool Contains(int layer) const { return layer >= 0 && layer < kLayerCount && (value >> layer) & 1u; }
    /// The mask of the named layers; an unknown name is logged as an error and left out.
    static uint32_t GetMask(std::initializer_list<std::string_view> names);
};

/// Content writes a mask as an array of layer names or numbers, or as the 32-bit number itself.
template <>
struct FieldCodec<LayerMask> {
    static void Read(LayerMask& v, const Json& j, const ReadContext& ctx);
    static Json Write(const LayerMask& v, const WriteContext&);
};

}  // namespace mm
