#pragma once
// The game's own configuration values, read from config/game.json in the content folder.
#include <optional>
#include <string>
#include <string_view>

/// Reads values of content/config/game.json (read again at each call: it is small and rarely asked).
class GameConfig {
public:
    /// Path of the file, relative to the working folder: the content folder joined with config/game.json.
    static std::string FilePath();
    /// The text value of a key; nullopt, with an error logged, when the file, the key or the text is missing.
    static std::optional<std::string> String(std::string_view key);
    /// The address of the game's privacy-policy page (key "privacyPolicyUrl").
    static std::optional<std::string> PrivacyPolicyUrl();
};
