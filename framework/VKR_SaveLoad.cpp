#include "framework/VKR_SaveLoad.h"

#include <limits>
#include <optional>

#include "platform/core/Log.h"
#include "platform/services/Application.h"
#include "platform/services/Files.h"
#include "platform/services/Json.h"
#include "platform/services/Sha256.h"

namespace {

constexpr const char* kSaveFileName = "SavedGame.json";
// Readers index the arrays by robot and by level, so a file must hold at least these many entries.
constexpr size_t kRobotCount = 4;
constexpr size_t kLevelRewardCount = 25;

mm::Json BoolArray(const std::vector<bool>& values) {
    mm::Json out = mm::Json::array();
    for (bool v : values) out.push_back(v);
    return out;
}

// Keys in the order of the record's members: the file and the hashed text read the same way.
mm::Json ToJson(const SaveData& d) {
    mm::Json j = mm::Json::object();
    j["Level"] = d.Level;
    j["LevelBus"] = d.LevelBus;
    j["LevelRobot"] = d.LevelRobot;
    j["LevelWar"] = d.LevelWar;
    j["Coins"] = d.Coins;
    j["Gems"] = d.Gems;
    j["Robots"] = BoolArray(d.Robots);
    j["LevelReward"] = BoolArray(d.LevelReward);
    j["LinkTrue"] = d.LinkTrue;
    j["hashOfSaveData"] = d.hashOfSaveData;
    return j;
}

bool ReadInt(const mm::Json& v, int& out) {
    if (!v.is_number_integer()) return false;
    if (v.is_number_unsigned()) {
        if (v.get<unsigned long long>() > static_cast<unsigned long long>(std::numeric_limits<int>::max()))
            return false;
    } else {
        const auto n = v.get<long long>();
        if (n < std::numeric_limits<int>::min() || n > std::numeric_limits<int>::max()) return false;
    }
    out = v.get<int>();
    return true;
}

bool ReadBool(const mm::Json& v, bool& out) {
    if (!v.is_boolean()) return false;
    out = v.get<bool>();
    return true;
}

bool ReadBoolArray(const mm::Json& v, std::vector<bool>& out) {
    if (!v.is_array()) return false;
    std::vector<bool> values;
    for (const mm::Json& e : v) {
        if (!e.is_boolean()) return false;
        values.push_back(e.get<bool>());
    }
    out = std::move(values);
    return true;
}

bool ReadString(const mm::Json& v, std::string& out) {
    if (!v.is_string()) return false;
    out = v.get<std::string>();
    return true;
}

// Keys present set their field, absent keys leave the field as it is, unknown keys are skipped.
// False when a value has the wrong JSON type: the file was not written by the game.
bool Overwrite(SaveData& d, const mm::Json& j) {
    for (const auto& [key, v] : j.items()) {
        bool ok = true;
        if (key == "Level")
            ok = ReadInt(v, d.Level);
        else if (key == "LevelBus")
            ok = ReadInt(v, d.LevelBus);
        else if (key == "LevelRobot")
            ok = ReadInt(v, d.LevelRobot);
        else if (key == "LevelWar")
            ok = ReadInt(v, d.LevelWar);
        else if (key == "Coins")
            ok = ReadInt(v, d.Coins);
        else if (key == "Gems")
            ok = ReadInt(v, d.Gems);
        else if (key == "Robots")
            ok = ReadBoolArray(v, d.Robots);
        else if (key == "LevelReward")
            ok = ReadBoolArray(v, d.LevelReward);
        else if (key == "LinkTrue")
            ok = ReadBool(v, d.LinkTrue);
        else if (key == "hashOfSaveData")
            ok = ReadString(v, d.hashOfSaveData);
        if (!ok) return false;
    }
    return true;
}

// True when the file held a record the game wrote: JSON object, right value types, arrays long enough
// for every reader, and a hash that matches the values.
bool LoadInto(SaveData& live, const std::optional<std::string>& text) {
    if (!text) return false;
    std::optional<mm::Json> parsed;
    try {
        parsed = mm::ParseJson(*text);
    } catch (const mm::Json::exception&) {
        return false;  // well-formed but unreadable, e.g. a number too large for a double
    }
    if (!parsed || !parsed->is_object()) return false;
    if (!Overwrite(live, *parsed)) return false;
    if (live.Robots.size() < kRobotCount || live.LevelReward.size() < kLevelRewardCount) return false;
    return VKR_SaveLoad::HashGenerator(VKR_SaveLoad::SaveObjectJSON()) == live.hashOfSaveData;
}

SaveData& Live() {
    if (!SaveData::Instance) SaveData::Instance = std::make_shared<SaveData>();
    return *SaveData::Instance;
}

}  // namespace

std::string VKR_SaveLoad::GetSavePath() {
    return mm::PathJoin(mm::App().persistentDataPath(), kSaveFileName);
}

SaveData VKR_SaveLoad::SaveObjectCreator() {
    const SaveData& live = Live();
    return SaveData(live.Level, live.Coins, live.Gems, live.Robots, live.LevelReward, live.LinkTrue);
}

std::string VKR_SaveLoad::SaveObjectJSON() {
    return mm::PrettyJson(ToJson(SaveObjectCreator()));
}

std::string VKR_SaveLoad::HashGenerator(std::string saveContent) {
    return mm::Sha256Hex(saveContent);
}

void VKR_SaveLoad::SaveProgress() {
    SaveData& live = Live();
    live.hashOfSaveData = HashGenerator(SaveObjectJSON());
    std::string error;
    if (!mm::WriteFileAtomic(GetSavePath(), mm::PrettyJson(ToJson(live)), &error))
        mm::LogError("Could not write the save file, progress is kept in memory only: " + error);
}

void VKR_SaveLoad::LoadProgress() {
    const std::string path = GetSavePath();
    if (!mm::FileExists(path)) {
        mm::LogInfo("New Game Creation Successful --> " + path);
        SaveProgress();
        return;
    }
    if (!LoadInto(Live(), mm::ReadWholeFile(path))) {
        SaveData::Instance = std::make_shared<SaveData>();
        DeleteProgress();
        SaveProgress();
        mm::LogWarning("Save file modification detected, Resetting your progress !");
    }
    mm::LogInfo("Game Load Successful --> " + path);
}

void VKR_SaveLoad::DeleteProgress() {
    const std::string path = GetSavePath();
    if (!mm::DeleteFile(path)) mm::LogError("Could not delete the save file " + path);
}
