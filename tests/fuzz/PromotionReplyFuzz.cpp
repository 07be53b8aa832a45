// The promotion service's reply: any bytes as the response body. Reading it never fails; only http or
// https addresses are taken for the pictures, the link is such an address or empty, and a reply of fewer
// than three pieces changes nothing.
#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzSupport.h"
#include "ads/PromotionReply.h"
#include "platform/services/WebOpener.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view body(reinterpret_cast<const char*>(data), size);
    const Adq::PromotionReply reply = Adq::ReadPromotionReply(body);
    fuzz::Check(reply.pieces == Adq::SplitAtCarets(body).size(), "every caret starts a piece");
    if (reply.pieces < 3) {
        fuzz::Check(!reply.iconUrl && !reply.pictureUrl && !reply.link && reply.notes.size() == 1,
                    "a short reply changes nothing and says so");
        return 0;
    }
    fuzz::Check(!reply.iconUrl || mm::IsOpenableUrl(*reply.iconUrl), "the icon comes from a web address");
    fuzz::Check(!reply.pictureUrl || mm::IsOpenableUrl(*reply.pictureUrl), "the picture comes from a web address");
    fuzz::Check(!reply.link || reply.link->empty() || mm::IsOpenableUrl(*reply.link), "the link is a web address");
    fuzz::Check(reply.notes.size() == static_cast<size_t>(!reply.iconUrl) + !reply.pictureUrl + !reply.link,
                "every piece left out is noted");
    for (const std::string& note : reply.notes)
        fuzz::Check(note.size() < 200 && note.find('\n') == std::string::npos, "a note is one short line");
    return 0;
}
