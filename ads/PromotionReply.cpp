/*
 * Turns the text of a promotion reply into optional fields the caller can apply one by one.
 * SplitAtCarets cuts the body, and ReadPromotionReply checks the piece count and then each address
 * by itself, so one bad piece does not cost the others. An absent field means "keep the current
 * value", with a line in the notes.
 */
#include "ads/PromotionReply.h"

#include "platform/services/WebOpener.h"

namespace Adq {

std::vector<std::string> SplitAtCarets(std::string_view text) {
    // Starting with one piece makes an empty text yield one empty piece. "a^^b" gives "a", "",
    // "b", and "a^" gives "a", "".
    std::vector<std::string> pieces(1);
    for (char c : text) {
        if (c == '^')
            pieces.emplace_back();
        else
            pieces.back() += c;
    }
    return pieces;
}

PromotionReply ReadPromotionReply(std::string_view body) {
    PromotionReply reply;
    const std::vector<std::string> pieces = SplitAtCarets(body);
    // Set before the count is judged, so a refused reply still tells how many pieces it had.
    reply.pieces = pieces.size();
    if (pieces.size() < 3) {
        reply.notes.push_back("Promotion service reply has " + std::to_string(pieces.size()) +
                              " pieces instead of icon^picture^link; the current promotion stays");
        return reply;
    }
    if (mm::IsOpenableUrl(pieces[0]))
        reply.iconUrl = pieces[0];
    else
        reply.notes.push_back("Promotion icon address is not an http or https address; the current icon stays");
    if (mm::IsOpenableUrl(pieces[1]))
        reply.pictureUrl = pieces[1];
    else
        reply.notes.push_back("Promotion picture address is not an http or https address; the current picture stays");
    // An empty link clears it; anything but a web address is refused.
    if (pieces[2].empty() || mm::IsOpenableUrl(pieces[2]))
        reply.link = pieces[2];
    else
        reply.notes.push_back("Promotion link is not an http or https address; the current link stays");
    return reply;
}

}  // namespace Adq
