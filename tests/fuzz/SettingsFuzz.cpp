// settings.json as the game finds it in the data folder: any bytes. Reading it never fails: a damaged
// file gives empty settings with a warning, keys that are not integers are left out, and what the store
// then writes back reads again without a warning and with the same values.
#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzSupport.h"
#include "platform/core/Log.h"
#include "platform/services/Files.h"
#include "platform/services/Settings.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::filesystem::path file = [] {
        mm::SetLogToStderr(false);
        mm::SetDurableWrites(false);
        return fuzz::ScratchFolder("settings") / mm::kSettingsFileName;
    }();
    mm::ClearLogHistory();
    fuzz::WriteFile(file, std::string_view(reinterpret_cast<const char*>(data), size));
    {
        mm::StoredSettings store(file);
        const int link = store.GetInt("LinkTrue", -7);
        fuzz::Check(store.HasKey("LinkTrue") || link == -7, "a missing key gives the fallback");
        store.SetInt("CutScene", 3);  // writes the whole store back
    }
    mm::ClearLogHistory();
    mm::StoredSettings again(file);
    for (const mm::LogLine& line : mm::LogHistory())
        fuzz::Check(line.level == mm::LogLevel::Info, "a file the store wrote reads without a warning");
    fuzz::Check(again.GetInt("CutScene") == 3, "a stored value reads back");
    mm::ClearLogHistory();
    return 0;
}
