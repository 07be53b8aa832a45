/*
 * Keeps named integers in a JSON object in memory and mirrors it to a file. Loading admits only
 * values that fit an int, which is what lets lookups convert without checking. Changes go through
 * Save, which rewrites the whole object. The process-wide store is tied to the current data folder
 * and replaced when that changes.
 */
#include "platform/services/Settings.h"

#include <cstdint>
#include <limits>
#include <memory>

#include "platform/core/Log.h"
#include "platform/services/Application.h"
#include "platform/services/Files.h"

namespace mm {
namespace {

bool FitsInt(const Json& value) {
    // Unsigned values must be tested first, because is_number_integer is true for them too:
    // 18446744073709551615 read as int64 would become -1 and pass.
    if (value.is_number_unsigned()) return value.get<std::uint64_t>() <= std::numeric_limits<int>::max();
    if (!value.is_number_integer()) return false;
    const std::int64_t n = value.get<std::int64_t>();
    return n >= std::numeric_limits<int>::min() && n <= std::numeric_limits<int>::max();
}

}  // namespace

StoredSettings::StoredSettings(std::filesystem::path file) : file_(std::move(file)) {
    Load();
}

// A damaged file is left on disk (the next write replaces it) so nothing is lost before someone looks.
void StoredSettings::Load() {
    std::error_code ec;
    // An error while checking also counts as a missing file, so it gives an empty store without a
    // warning.
    if (!std::filesystem::exists(file_, ec)) return;
    std::optional<std::string> text = ReadWholeFile(file_);
    if (!text) {
        LogWarning("Cannot read settings file " + file_.string() + "; starting with empty settings");
        return;
    }
    std::string error;
    std::optional<Json> parsed = ParseJson(*text, &error);
    if (!parsed || !parsed->is_object()) {
        LogWarning("Settings file " + file_.string() + " is damaged (" +
                   (parsed ? std::string("not a JSON object") : error) + "); starting with empty settings");
        return;
    }
    for (auto& [key, value] : parsed->items()) {
        // An entry skipped here, such as 3.5 or true, never enters values_, so the next Save drops
        // it from the file.
        if (!FitsInt(value)) {
            LogWarning("Settings file " + file_.string() + ": ignoring \"" + key + "\", not an integer");
            continue;
        }
        values_[key] = value.get<int>();
    }
}

bool StoredSettings::HasKey(std::string_view key) const {
    return values_.contains(std::string(key));
}

int StoredSettings::GetInt(std::string_view key, int fallback) const {
    auto it = values_.find(std::string(key));
    return it == values_.end() ? fallback : it->get<int>();
}

void StoredSettings::SetInt(std::string_view key, int value) {
    values_[std::string(key)] = value;
    Save();
}

void StoredSettings::DeleteKey(std::string_view key) {
    // Deleting an absent key leaves the file unwritten.
    if (values_.erase(std::string(key)) > 0) Save();
}

void StoredSettings::DeleteAll() {
    // An empty object rather than null, since Load accepts only an object at the top level.
    values_ = Json::object();
    Save();
}

void StoredSettings::Save() {
    if (file_.empty()) {
        // The flag limits this warning to one per store, however many changes follow.
        if (!warnedMemoryOnly_) LogWarning("No data folder is set; settings are kept in memory only");
        warnedMemoryOnly_ = true;
        return;
    }
    std::string error;
    // After a failure the next change tries again with the whole object, so earlier values are
    // included.
    if (!WriteFileAtomic(file_, PrettyJson(values_) + "\n", &error)) {
        LogWarning("Cannot save settings: " + error);
    }
}

StoredSettings& Settings() {
    static std::unique_ptr<StoredSettings> settings;
    static std::string boundFolder;
    const std::string& folder = App().persistentDataPath();
    // Replacing the store destroys the old one, so a reference returned earlier must not be used
    // after the data folder changes. The null test covers a first call with an empty folder, which
    // would equal boundFolder.
    if (!settings || folder != boundFolder) {
        boundFolder = folder;
        settings = folder.empty() ? std::make_unique<StoredSettings>()
                                  : std::make_unique<StoredSettings>(std::filesystem::path(folder) / kSettingsFileName);
    }
    return *settings;
}

}  // namespace mm
