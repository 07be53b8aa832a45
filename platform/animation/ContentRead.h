#pragma once
// Small helpers for the strict readers of animation assets (clips, controllers, override tables): each
// fault names the file and the JSON path of the bad value.
#include <initializer_list>
#include <string>
#include <string_view>

#include "platform/core/Reflection.h"

namespace mm::animation {

/// Fails unless `j` is an object whose keys are all in `allowed`; `what` names the thing for the error.
void ExpectObject(const Json& j, const ReadContext& ctx, const char* what,
                  std::initializer_list<std::string_view> allowed);
/// Fails unless `j` is an array.
void ExpectArray(const Json& j, const ReadContext& ctx, const char* what);
/// Fails unless the object has the key.
void Require(const Json& j, const ReadContext& ctx, std::string_view key);
/// A reading context for a whole file.
ReadContext FileContext(const std::string& file);
/// Reads the key with the field codec when present; leaves `out` alone otherwise.
template <class T>
void ReadOptional(const Json& j, const ReadContext& ctx, const char* key, T& out) {
    if (auto it = j.find(key); it != j.end()) FieldCodec<T>::Read(out, *it, ctx.Child(key));
}

}  // namespace mm::animation
