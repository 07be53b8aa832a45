#pragma once
// Small named integers the game keeps between runs (volume, chosen options, first-run flags).
#include <filesystem>
#include <string>
#include <string_view>

#include "platform/services/Json.h"

namespace mm {

/// Name → integer store kept in one JSON file; every change is written at once, atomically.
class StoredSettings {
public:
    /// A store that lives in memory only (no data folder yet).
    StoredSettings() = default;
    /// Loads the file; a missing file starts empty, a damaged one starts empty with a warning.
    explicit StoredSettings(std::filesystem::path file);

    /// True when a value is stored under the key.
    bool HasKey(std::string_view key) const;
    /// The stored value, or `fallback` when there is none.
    int GetInt(std::string_view key, int fallback = 0) const;
    /// Stores the value and writes the file.
    void SetInt(std::string_view key, int value);
    /// Forgets the key and writes the file.
    void DeleteKey(std::string_view key);
    /// Forgets every key and writes the file.
    void DeleteAll();
    /// Writes the file now; a failure is logged and the values stay in memory.
    void Save();

    /// The file behind the store; empty for a memory-only store.
    const std::filesystem::path& file() const { return file_; }

private:
    void Load();

    std::filesystem::path file_;
    Json values_ = Json::object();
    bool warnedMemoryOnly_ = false;
};

/// Name of the settings file inside the data folder.
inline constexpr const char* kSettingsFileName = "settings.json";

/// The process-wide store for App().persistentDataPath(); re-opened when the data folder changes.
StoredSettings& Settings();

}  // namespace mm
