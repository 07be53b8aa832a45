// The save file as the game finds it at start: any text in SavedGame.json. A damaged or edited file
// must give a fresh record (and a rewritten file that loads cleanly), never a crash.
#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzSupport.h"
#include "framework/SaveData.h"
#include "framework/VKR_SaveLoad.h"
#include "platform/core/Log.h"
#include "platform/services/Application.h"
#include "platform/services/Files.h"

namespace {

void Setup() {
    static bool done = false;
    if (done) return;
    done = true;
    mm::SetLogToStderr(false);
    mm::SetDurableWrites(false);  // a flush per input would make this a benchmark of the disk
    mm::App().SetDataFolder(fuzz::ScratchFolder("save").string());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Setup();
    mm::ClearLogHistory();
    const std::string text(reinterpret_cast<const char*>(data), size);
    fuzz::WriteFile(VKR_SaveLoad::GetSavePath(), text);

    SaveData::Instance = std::make_shared<SaveData>();
    VKR_SaveLoad::LoadProgress();
    fuzz::Check(SaveData::Instance != nullptr, "a record is live after loading");
    const SaveData& live = *SaveData::Instance;
    fuzz::Check(live.Robots.size() >= 4, "every robot has an entry");
    fuzz::Check(live.LevelReward.size() >= 25, "every survival level has a reward entry");

    // Whatever was read, the file on disk now loads as it is, without a reset.
    const SaveData before = live;
    SaveData::Instance = std::make_shared<SaveData>();
    mm::ClearLogHistory();
    VKR_SaveLoad::LoadProgress();
    for (const mm::LogLine& line : mm::LogHistory())
        fuzz::Check(line.level != mm::LogLevel::Warning, "the file written after a load loads without a reset");
    fuzz::Check(SaveData::Instance->Level == before.Level && SaveData::Instance->Coins == before.Coins &&
                    SaveData::Instance->Robots == before.Robots &&
                    SaveData::Instance->LevelReward == before.LevelReward,
                "a second load gives the same record");
    mm::ClearLogHistory();
    return 0;
}
