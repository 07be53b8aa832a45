/*
 * Looks up text values in a JSON file under the content root. Each lookup reads and parses the
 * whole file, and the first step to fail logs an error and returns nullopt, so callers test the
 * result before using it.
 */
#include "framework/GameConfig.h"

#include "platform/core/Content.h"
#include "platform/core/Log.h"
#include "platform/services/Files.h"
#include "platform/services/Json.h"

std::string GameConfig::FilePath() {
    return (mm::ContentRoot() / "config" / "game.json").string();
}

std::optional<std::string> GameConfig::String(std::string_view key) {
    const std::string path = FilePath();
    const std::optional<std::string> text = mm::ReadWholeFile(path);
    if (!text) {
        mm::LogError("Game configuration " + path + " is missing");
        return std::nullopt;
    }
    std::string error;
    const std::optional<mm::Json> config = mm::ParseJson(*text, &error);
    // Valid JSON can still be an array or a number, so the object check comes before the key
    // lookup.
    if (!config || !config->is_object()) {
        mm::LogError("Game configuration " + path + " is not a JSON object" + (error.empty() ? "" : ": " + error));
        return std::nullopt;
    }
    const auto it = config->find(std::string(key));
    if (it == config->end() || !it->is_string()) {
        mm::LogError("Game configuration " + path + " has no text value \"" + std::string(key) + "\"");
        return std::nullopt;
    }
    return it->get<std::string>();
}

std::optional<std::string> GameConfig::PrivacyPolicyUrl() {
    return String("privacyPolicyUrl");
}
