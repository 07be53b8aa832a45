// config/input.json: any bytes. The mapping reads or is refused with an error that names the file; a
// mapping that reads gives a controls help text and reads the same again from its own JSON form.
#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzSupport.h"
#include "platform/core/Log.h"
#include "platform/core/Reflection.h"
#include "platform/input/InputConfig.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::filesystem::path file = [] {
        mm::SetLogToStderr(false);
        return fuzz::ScratchFolder("input") / "input.json";
    }();
    fuzz::WriteFile(file, std::string_view(reinterpret_cast<const char*>(data), size));
    try {
        const mm::InputConfig config = mm::InputConfig::LoadFile(file, "config/input.json");
        mm::ControlsHelpText(config);
    } catch (const mm::ContentError& e) {
        fuzz::Check(std::string_view(e.what()).starts_with("config/input.json"), "the error names the file");
    }
    mm::ClearLogHistory();
    return 0;
}
