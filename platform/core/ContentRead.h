#pragma once
// The toolkit every strict content reader shares: parsing a file's text, checking an object's keys, and
// reading optional values. Each fault is a ContentError that names the file and the JSON path of the bad
// value (or the line and column where the text stops being JSON).
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>

#include "platform/core/Reflection.h"

namespace mm {

/// Parses the text of a content file strictly: no comments, no trailing commas, no key twice in one
/// object. A ContentError "<file>:<line>:<column>: malformed JSON: <why>" when the text is not JSON,
/// "<file>:<json path>: malformed JSON: <why>" for a number too large for a double, and
/// "<file>:<json path>: the key appears twice in one object".
Json ParseContentJson(std::string_view text, const std::string& file);
/// ParseContentJson as the picture readers (texture recipes, sprites) word it: text that is not JSON is
/// "<file>: not valid JSON at line <line>, column <column>: <why>"; the other faults read as above.
Json ParsePictureJson(std::string_view text, const std::string& file);

/// Fails unless every key of the object `j` is one of `allowed`; `what` names the object for the error
/// ("unknown key \"colour\" in a material (expected: name, shader, ...)"), or is empty.
void CheckKeys(const Json& j, const ReadContext& ctx, std::string_view what, std::span<const std::string_view> allowed);
inline void CheckKeys(const Json& j, const ReadContext& ctx, std::string_view what,
                      std::initializer_list<std::string_view> allowed) {
    CheckKeys(j, ctx, what, std::span<const std::string_view>(allowed.begin(), allowed.size()));
}
/// Fails unless `j` is an object ("expected <what> (an object), found ...") whose keys are all in `allowed`.
void ExpectObject(const Json& j, const ReadContext& ctx, std::string_view what,
                  std::initializer_list<std::string_view> allowed);
/// Fails unless `j` is an array.
void ExpectArray(const Json& j, const ReadContext& ctx, std::string_view what);
/// Fails unless the object has the key.
void Require(const Json& j, const ReadContext& ctx, std::string_view key);
/// A reading context for an asset file read on its own (a clip, a texture recipe, a configuration):
/// it has no scene objects to refer to, so a reference in it is a fault.
ReadContext FileContext(const std::string& file);
/// Reads the key with the field codec when present; leaves `out` alone otherwise.
template <class T>
void ReadOptional(const Json& j, const ReadContext& ctx, const char* key, T& out) {
    if (auto it = j.find(key); it != j.end()) FieldCodec<T>::Read(out, *it, ctx.Child(key));
}

}  // namespace mm
