#pragma once
// The menus' own configuration values, read from config/menus.json in the content folder: where the
// store pages live, the publisher's developer id and the coins the free-coins offer pays. The paths and
// query keys of the store pages are the store's and fixed here; only the host and the id are configuration.
#include <optional>
#include <string>
#include <string_view>

namespace mm::menus {

/// Path of the store's app-details page.
inline constexpr std::string_view kAppDetailsPath = "/store/apps/details";
/// Path of the store's developer page.
inline constexpr std::string_view kDeveloperPath = "/store/apps/developer";

/// Reads values of content/config/menus.json (read again at each call: it is small and rarely asked).
class MenusConfig {
public:
    /// Content path of the file.
    static constexpr std::string_view kFile = "config/menus.json";

    /// The text value of a key; nullopt, with an error naming the file and the key, when the file, the
    /// key or the text is missing.
    static std::optional<std::string> String(std::string_view key);
    /// A whole number of a key, at least `minimum`; nullopt, with an error naming the file and the key,
    /// when the file or the key is missing or the value is not such a number.
    static std::optional<int> Int(std::string_view key, int minimum);
    /// Coins a watched video of the free-coins offer pays, 1 or more (key "offerCoins").
    static std::optional<int> OfferCoins();
    /// The store's page address without path, e.g. "https://play.google.com" (key "storeAddress").
    static std::optional<std::string> StoreAddress();
    /// The publisher's developer id on the store (key "developerId").
    static std::optional<std::string> DeveloperId();
    /// The app-details page of this game: store address + kAppDetailsPath + "?id=" + the identifier.
    static std::optional<std::string> AppDetailsUrl(std::string_view applicationId);
    /// The publisher's developer page: store address + kDeveloperPath + "?id=" + the developer id.
    static std::optional<std::string> DeveloperPageUrl();
};

/// Percent-encodes everything but unreserved characters (letters, digits, "-._~") for a query value.
std::string EncodeQueryValue(std::string_view value);

}  // namespace mm::menus
