#pragma once
// The one argument a named operation takes: nothing, a float, an int, a bool, a string or a game object.
#include <optional>
#include <string>
#include <variant>

#include "platform/core/Ref.h"

namespace mm {

class GameObject;

/// Kind of argument an operation declares.
enum class ArgKind { None, Float, Int, Bool, String, Object };

/// A value passed to a named operation (messages, invokes, UI bindings, animation events).
using Arg = std::variant<std::monostate, float, int, bool, std::string, Ref<GameObject>>;

/// Name of an argument kind ("none", "float", ...).
const char* ArgKindName(ArgKind kind);
/// The argument converted to what an operation declares (int <-> float, bool from numbers);
/// an empty optional when it cannot be converted.
std::optional<Arg> ConvertArg(const Arg& value, ArgKind to);
/// Parses a script or content token as an argument of that kind (object: a path, resolved by the caller).
std::optional<Arg> ParseArg(const std::string& text, ArgKind kind);
/// A readable rendering for logs.
std::string ArgToString(const Arg& value);

}  // namespace mm
