/*
 * Looks up single values in the menus' JSON file and builds store page addresses from them.
 * LoadConfig reads the file, String and Int check what they find, and the named getters supply key
 * and limit. A missing file, key or value is logged where it is noticed and comes back as nullopt,
 * so a caller must test the result but need not log it again. Nothing is kept here between calls.
 */
#include "menus/MenusConfig.h"

#include <cstdio>
#include <limits>

#include "platform/core/Content.h"
#include "platform/core/Log.h"

namespace mm::menus {

namespace {

// The parsed file; nullopt, with an error logged, when it is missing or no JSON.
std::optional<Json> LoadConfig() {
    const std::string file(MenusConfig::kFile);
    try {
        if (!ContentFileExists(file)) {
            LogError("Menus configuration " + file + " is missing");
            return std::nullopt;
        }
        return LoadContentJson(file);
    } catch (const ContentError& e) {
        LogError(std::string("Menus configuration: ") + e.what());
        return std::nullopt;
    }
}

}  // namespace

std::optional<std::string> MenusConfig::String(std::string_view key) {
    const std::string file(kFile);
    const std::optional<Json> loaded = LoadConfig();
    if (!loaded) return std::nullopt;
    // `loaded` must stay alive as long as `it` is used, since the iterator points into it.
    const Json& config = *loaded;
    // A file whose root is a list or a bare value has no keys, so it is reported like a missing
    // key.
    const auto it = config.is_object() ? config.find(std::string(key)) : config.end();
    if (it == config.end() || !it->is_string() || it->get<std::string>().empty()) {
        LogError("Menus configuration " + file + " has no text value \"" + std::string(key) + "\"");
        return std::nullopt;
    }
    return it->get<std::string>();
}

std::optional<int> MenusConfig::Int(std::string_view key, int minimum) {
    const std::string file(kFile);
    const std::optional<Json> loaded = LoadConfig();
    if (!loaded) return std::nullopt;
    const Json& config = *loaded;
    const auto it = config.is_object() ? config.find(std::string(key)) : config.end();
    if (it == config.end()) {
        LogError("Menus configuration " + file + " has no value \"" + std::string(key) + "\"");
        return std::nullopt;
    }
    // Whole numbers only, within int: 2.5, "100", true or 1e12 coins are faults of the file.
    const bool whole =
        it->is_number_integer() && *it >= std::numeric_limits<int>::min() && *it <= std::numeric_limits<int>::max();
    // The range check comes first, so the conversions here and below see only numbers that fit an
    // int. With a minimum of 1, a 0 is refused and a 1 passes.
    if (!whole || it->get<long long>() < minimum) {
        LogError("Menus configuration " + file + ": \"" + std::string(key) + "\" must be a whole number of at least " +
                 std::to_string(minimum) + ", found " + it->dump());
        return std::nullopt;
    }
    return it->get<int>();
}

std::optional<int> MenusConfig::OfferCoins() {
    return Int("offerCoins", 1);
}

std::optional<std::string> MenusConfig::StoreAddress() {
    std::optional<std::string> address = String("storeAddress");
    // A trailing slash would double the one the path starts with.
    while (address && !address->empty() && address->back() == '/') address->pop_back();
    return address;
}

std::optional<std::string> MenusConfig::DeveloperId() {
    return String("developerId");
}

std::optional<std::string> MenusConfig::AppDetailsUrl(std::string_view applicationId) {
    const std::optional<std::string> store = StoreAddress();
    if (!store) return std::nullopt;
    return *store + std::string(kAppDetailsPath) + "?id=" + EncodeQueryValue(applicationId);
}

std::optional<std::string> MenusConfig::DeveloperPageUrl() {
    // Both values are read before the test, so a file lacking both logs both errors in one call.
    const std::optional<std::string> store = StoreAddress();
    const std::optional<std::string> developer = DeveloperId();
    if (!store || !developer) return std::nullopt;
    return *store + std::string(kDeveloperPath) + "?id=" + EncodeQueryValue(*developer);
}

std::string EncodeQueryValue(std::string_view value) {
    std::string out;
    for (const unsigned char c : value) {
        const bool unreserved = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                                c == '-' || c == '.' || c == '_' || c == '~';
        if (unreserved) {
            out += static_cast<char>(c);
        } else {
            // Room for three characters and the terminating zero: a space, 0x20, becomes "%20".
            // The loop's unsigned char keeps bytes from 128 up positive, so 0xC3 gives "%C3".
            char buffer[4];
            std::snprintf(buffer, sizeof buffer, "%%%02X", c);
            out += buffer;
        }
    }
    return out;
}

}  // namespace mm::menus
