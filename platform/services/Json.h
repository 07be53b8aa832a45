#pragma once
// JSON as the game writes it: key order kept, four-space indent, and parsing that reports instead of throwing.
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

namespace mm {

/// JSON value that keeps the order in which keys were inserted (files read back as they were written).
using Json = nlohmann::ordered_json;

/// The value as text with four-space indent, the layout of every JSON file the game writes.
inline std::string PrettyJson(const Json& value) {
    return value.dump(4);
}

/// Parses strict JSON (no comments, no trailing commas); nullopt with the reason in `error` when the text
/// is not JSON.
inline std::optional<Json> ParseJson(std::string_view text, std::string* error = nullptr) {
    try {
        return Json::parse(text.begin(), text.end());
    } catch (const Json::exception& e) {  // parse_error, or out_of_range for a number too large
        if (error) *error = e.what();
        return std::nullopt;
    }
}

}  // namespace mm
