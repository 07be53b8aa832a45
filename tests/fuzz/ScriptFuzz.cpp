// Scripts of the headless driver: any text. A script parses or is refused with the line and a reason;
// the reason stays short whatever the line holds, and every parsed command has what it needs to run.
#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzSupport.h"
#include "app/Script.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    mm::app::ScriptError error;
    const std::optional<mm::app::Script> script = mm::app::ParseScript(text, "fuzz.mms", &error);
    if (!script) {
        fuzz::Check(!error.message.empty(), "a refused script says why");
        fuzz::Check(error.line >= 1, "a refused script names its line");
        fuzz::Check(error.message.size() <= 1024, "a refusal does not repeat a huge line whole");
        return 0;
    }
    int lastLine = 0;
    for (const mm::app::Command& c : script->commands) {
        fuzz::Check(c.line > lastLine, "commands come in line order");
        lastLine = c.line;
        fuzz::Check(!c.source.empty(), "a command keeps its source text");
        fuzz::Check(c.seconds >= 0, "times are not negative");
    }
    mm::app::SplitWords(text.substr(0, text.find('\n')));
    mm::app::ParseNumber(std::string(text.substr(0, 64)));
    return 0;
}
