// Replay files: any bytes given to --replay. A replay reads or is refused with its line and a short
// reason; what reads writes back to the same records.
#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzSupport.h"
#include "app/Replay.h"

// Parses the input once and, if that succeeds, formats the result and parses it again, comparing
// the two parsed forms rather than the texts, so input spelled differently from the formatter's
// output still passes.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::string error;
    const std::optional<mm::app::Replay> replay = mm::app::ParseReplay(text, "fuzz.replay", &error);
    if (!replay) {
        // rfind with position 0 can match only at the start, so the label passed to ParseReplay
        // must lead the message.
        fuzz::Check(error.rfind("fuzz.replay:", 0) == 0, "a refused replay names its file and line");
        fuzz::Check(error.size() <= 1024, "a refusal does not repeat a huge line whole");
        return 0;
    }
    // Nothing is put between the pieces, so the formatters themselves must supply whatever
    // separates records.
    std::string again = mm::app::FormatHeader(replay->header);
    for (const mm::app::ReplayRecord& r : replay->records) again += mm::app::FormatRecord(r);
    const std::optional<mm::app::Replay> reread = mm::app::ParseReplay(again, "again.replay", &error);
    // Check aborts on failure, which makes the dereferences below valid.
    fuzz::Check(reread.has_value(), "a replay written back reads again");
    // Equal counts must be established before the loop, which indexes both lists with one i.
    fuzz::Check(reread->records.size() == replay->records.size(), "a replay written back keeps its records");
    fuzz::Check(reread->header.dataFiles == replay->header.dataFiles, "a replay written back keeps its data files");
    for (size_t i = 0; i < replay->records.size(); ++i) {
        const mm::app::ReplayRecord& a = replay->records[i];
        const mm::app::ReplayRecord& b = reread->records[i];
        fuzz::Check(a.frame == b.frame && a.kind == b.kind && a.input == b.input && a.reply == b.reply,
                    "a record written back reads the same");
    }
    return 0;
}
