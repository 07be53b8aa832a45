#pragma once
// The promotion service's reply, "icon^picture^link" (pieces after the third are ignored), read into what
// the game may use: the two picture addresses and the link, each only when it is an http or https
// address (an empty link clears the current one). A reply comes from the network, so any bytes.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Adq {

/// What a reply asks for; a piece that cannot be used is absent and `notes` says why.
struct PromotionReply {
    size_t pieces = 0;                      ///< pieces found (at least 1)
    std::optional<std::string> iconUrl;     ///< address of the icon picture to download
    std::optional<std::string> pictureUrl;  ///< address of the full-screen picture to download
    std::optional<std::string> link;        ///< the new link (may be empty: no link)
    std::vector<std::string> notes;         ///< one log line per piece left out or reply refused
};

/// The reply's text split at every caret; empty pieces count.
std::vector<std::string> SplitAtCarets(std::string_view text);

/// Reads a reply body; fewer than three pieces uses nothing.
PromotionReply ReadPromotionReply(std::string_view body);

}  // namespace Adq
