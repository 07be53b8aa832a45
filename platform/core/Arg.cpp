/*
 * Converts loosely typed argument values between kinds, reads them from text and prints them.
 * ConvertArg and ParseArg report a value that does not fit the wanted kind by returning nullopt,
 * which differs from a present Arg holding nothing, the valid result for ArgKind::None.
 */
#include "platform/core/Arg.h"

#include <charconv>
#include <cmath>

#include "platform/core/GameObject.h"

namespace mm {

const char* ArgKindName(ArgKind kind) {
    switch (kind) {
        case ArgKind::None:
            return "none";
        case ArgKind::Float:
            return "float";
        case ArgKind::Int:
            return "int";
        case ArgKind::Bool:
            return "bool";
        case ArgKind::String:
            return "string";
        case ArgKind::Object:
            return "object";
    }
    // Reached only by a value outside the enumerators.
    return "none";
}

// An empty value becomes the target's zero value: 0, false, an empty string or an empty reference.
// Beyond that only int to float, float to int and int to bool change the kind; a bool does not
// become a number, and numbers do not become strings.
std::optional<Arg> ConvertArg(const Arg& v, ArgKind to) {
    switch (to) {
        case ArgKind::None:
            return Arg{};
        case ArgKind::Float:
            if (auto* f = std::get_if<float>(&v)) return Arg{*f};
            if (auto* i = std::get_if<int>(&v)) return Arg{static_cast<float>(*i)};
            if (std::holds_alternative<std::monostate>(v)) return Arg{0.0f};
            return std::nullopt;
        case ArgKind::Int:
            if (auto* i = std::get_if<int>(&v)) return Arg{*i};
            // Rounds to nearest with halves away from zero, so 2.5 becomes 3 and -2.5 becomes -3.
            if (auto* f = std::get_if<float>(&v)) return Arg{static_cast<int>(std::lround(*f))};
            if (std::holds_alternative<std::monostate>(v)) return Arg{0};
            return std::nullopt;
        case ArgKind::Bool:
            if (auto* b = std::get_if<bool>(&v)) return Arg{*b};
            if (auto* i = std::get_if<int>(&v)) return Arg{*i != 0};
            if (std::holds_alternative<std::monostate>(v)) return Arg{false};
            return std::nullopt;
        case ArgKind::String:
            if (auto* s = std::get_if<std::string>(&v)) return Arg{*s};
            if (std::holds_alternative<std::monostate>(v)) return Arg{std::string()};
            return std::nullopt;
        case ArgKind::Object:
            if (auto* o = std::get_if<Ref<GameObject>>(&v)) return Arg{*o};
            if (std::holds_alternative<std::monostate>(v)) return Arg{Ref<GameObject>()};
            return std::nullopt;
    }
    return std::nullopt;
}

std::optional<Arg> ParseArg(const std::string& text, ArgKind kind) {
    switch (kind) {
        case ArgKind::None:
            return Arg{};
        case ArgKind::Float: {
            char* end = nullptr;
            float f = std::strtof(text.c_str(), &end);
            // The whole text must be used up, so "1.5x" fails. Empty text needs its own test
            // because end then already points at the terminator. The finite test refuses "inf",
            // "nan" and overflow such as "1e99".
            if (text.empty() || *end != '\0' || !std::isfinite(f)) return std::nullopt;
            return Arg{f};
        }
        case ArgKind::Int: {
            int i = 0;
            auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), i);
            // Stricter than the float case: from_chars takes no leading space or plus sign, and a
            // number too large for int sets ec.
            if (ec != std::errc() || p != text.data() + text.size()) return std::nullopt;
            return Arg{i};
        }
        case ArgKind::Bool:
            if (text == "true" || text == "1") return Arg{true};
            if (text == "false" || text == "0") return Arg{false};
            return std::nullopt;
        case ArgKind::String:
            return Arg{text};
        case ArgKind::Object:
            return std::nullopt;  // the caller resolves paths
    }
    return std::nullopt;
}

// Meant for reading rather than for a round trip: strings gain quotes that ParseArg would keep as
// part of the text, and floats show six decimals, so 1.5 prints as 1.500000.
std::string ArgToString(const Arg& v) {
    struct Visitor {
        std::string operator()(std::monostate) const { return "(none)"; }
        std::string operator()(float f) const { return std::to_string(f); }
        std::string operator()(int i) const { return std::to_string(i); }
        std::string operator()(bool b) const { return b ? "true" : "false"; }
        std::string operator()(const std::string& s) const { return "\"" + s + "\""; }
        // Alive is checked first because the reference can be empty or outlive its object, and
        // Path needs a living one.
        std::string operator()(const Ref<GameObject>& r) const { return r.Alive() ? r->Path() : "(no object)"; }
    };
    return std::visit(Visitor{}, v);
}

}  // namespace mm
